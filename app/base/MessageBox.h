#pragma once
// The program's message boxes: modal, captioned with the application name (text 57344) unless
// they name a caption of their own. A hook can take them over (tests answer them without showing
// anything).
#include <QString>
#include <functional>

class QWidget;

namespace qrb {

enum class MessageKind { Information, Warning, Error };

struct MessageRecord {
    QString text;
    MessageKind kind = MessageKind::Information;
    QString caption;  // empty: the application name
};

// Shows `text` with an OK button; answers when the user has closed it.
void ShowMessage(QWidget* parent, const QString& text, MessageKind kind = MessageKind::Warning,
                 const QString& caption = QString());

// While set, every message goes to the hook instead of the screen. Returns the previous hook.
using MessageHook = std::function<void(const MessageRecord&)>;
MessageHook SetMessageHook(MessageHook hook);

}  // namespace qrb
