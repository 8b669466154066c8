/*
 * Sends message boxes and save-file questions either to a hook or to a modal Qt dialog. Each hook
 * lives in a function-local static, so it exists from its first use. Setting a hook returns the
 * previous one, so a test can put it back afterwards.
 */
#include "ui/MessageBox.h"

#include <QFileDialog>
#include <QMessageBox>
#include <utility>

#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace qrb {

namespace {

MessageHook& Hook() {
    static MessageHook hook;
    return hook;
}

SaveFileHook& SaveHook() {
    static SaveFileHook hook;
    return hook;
}

}  // namespace

MessageHook SetMessageHook(MessageHook hook) {
    MessageHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

void ShowMessage(QWidget* parent, const QString& text, MessageKind kind, const QString& caption) {
    // With a hook set, the record carries the caption exactly as given, so an empty caption stays
    // empty rather than becoming the application name.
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

SaveFileHook SetSaveFileHook(SaveFileHook hook) { return std::exchange(SaveHook(), std::move(hook)); }

QString AskSaveFile(QWidget* parent, const SaveQuestion& question) {
    if (SaveHook()) return SaveHook()(parent, question);
    QFileDialog dialog(parent, question.title, question.folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(question.filters.split(QStringLiteral(";;")));
    dialog.setDefaultSuffix(question.defaultSuffix);
    // A name typed without extension takes that of the filter chosen.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& chosen) {
        const qsizetype star = chosen.indexOf(QStringLiteral("*."));
        if (star >= 0) dialog.setDefaultSuffix(chosen.mid(star + 2).section(QLatin1Char(')'), 0, 0));
    });
    dialog.selectFile(question.proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}

}  // namespace qrb
