#pragma once
// Where the program's texts come from: the language resource file chosen at start-up (one per run),
// or the built-in Simplified Chinese set when there is none. Every window takes its texts here by
// number; the four-language tables in code (LanguageTables.h) follow the language index instead.
#include <QString>
#include <QVariant>
#include <initializer_list>

#include "resources/LanguageModule.h"

namespace qrb {

// The module supplying resources for this run. Empty (nothing loaded) means the built-in set.
const LanguageModule& CurrentResources();
void SetCurrentResources(LanguageModule module);

// String-table text `id` from the current module, else the built-in text (empty when neither has it).
QString LoadText(int id);
// Text of menu item or popup `key` of menu `menuId`, else `builtin`.
QString MenuText(int menuId, const std::string& key, const char* builtin);
// Text of dialog `dialogId`'s control `key` ("caption", "font" or a control number), else `builtin`.
QString DialogText(int dialogId, const std::string& key, const char* builtin);

// Path of the language's resource file in `directory` (the program's data folder by default), or
// empty for index 0.
QString LanguageFilePath(int language, const QString& directory = QString());

// Makes the language's resource file in `directory` the current resources. False when the
// language has none or it cannot be read: the built-in resources then stay.
bool LoadLanguageResources(int language, const QString& directory = QString());

// "description V version" from the language's version texts: the built-in ones for index 0, the
// language file's [Version] section for 1 to 3; both empty (" V") when the file has none.
QString ProductTitle(int language, const QString& directory = QString());

// Fills a printf-style text (%d, %u, %ld, %lu, %s, %f with flags, width and precision; %%) with
// arguments in order. A conversion without a matching argument, or of a kind the value does not
// have, is converted from what is there; a text from a resource file can never read past them.
QString FormatText(const QString& format, std::initializer_list<QVariant> arguments);

}  // namespace qrb
