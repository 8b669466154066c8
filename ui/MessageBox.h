#pragma once
// The program's message boxes: modal, captioned with the application name (text 57344) unless
// they name a caption of their own; and its save-file question. A hook can take each over (tests
// answer them without showing anything).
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

// A save-file question: the dialog's title, the file name it proposes in `folder` (the folder the
// dialog last showed when empty), its filters ("Name(*.ext)", several joined by ";;") and the
// suffix a name typed without one takes (that of the filter chosen, once the user chooses one).
struct SaveQuestion {
    QString title;
    QString proposedName;
    QString folder;
    QString filters;
    QString defaultSuffix;
};

// Asks which file to save to: the chosen path, or empty when the user cancelled.
QString AskSaveFile(QWidget* parent, const SaveQuestion& question);

// While set, every save question goes to the hook instead of the screen. Returns the previous hook.
using SaveFileHook = std::function<QString(QWidget* parent, const SaveQuestion& question)>;
SaveFileHook SetSaveFileHook(SaveFileHook hook);

}  // namespace qrb
