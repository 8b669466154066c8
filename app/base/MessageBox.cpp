/*
 * Sends each message either to the hook set with SetMessageHook, where no box is shown, or to a
 * modal QMessageBox. The box's icon follows the message kind, and its caption falls back to the
 * application name text when none is given.
 */
#include "MessageBox.h"

#include <QMessageBox>

#include "ResourceIds.h"
#include "Resources.h"

namespace qrb {

namespace {

MessageHook& Hook() {
    static MessageHook hook;
    return hook;
}

}  // namespace

MessageHook SetMessageHook(MessageHook hook) {
    // The old hook is moved out before the new one goes in, so the caller gets it back and can
    // restore it later.
    MessageHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

void ShowMessage(QWidget* parent, const QString& text, MessageKind kind, const QString& caption) {
    if (Hook()) {
        Hook()(MessageRecord{text, kind, caption});
        return;
    }
    QMessageBox::Icon icon = kind == MessageKind::Information ? QMessageBox::Information
                             : kind == MessageKind::Error     ? QMessageBox::Critical
                                                              : QMessageBox::Warning;
    QMessageBox box(icon, caption.isEmpty() ? LoadText(text::ApplicationName) : caption, text, QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace qrb
