#pragma once
// The interface language chosen from the system's locale when the settings name none (a language
// index outside 0..3): the locale is mapped to its Windows language identifier (LANGID) and that
// to an index, so every locale picks what the recorder software picks on Windows.
#include <QLocale>
#include <cstdint>

namespace qrb {

enum Language : int { kSimplifiedChinese = 0, kEnglish = 1, kTraditionalChinese = 2, kRussian = 3 };

inline bool IsLanguageIndex(int language) { return language >= 0 && language <= 3; }

// The LANGID of a locale for the languages the table distinguishes; 0 for any other.
uint16_t LanguageIdForLocale(const QLocale& locale);
// The language index of a LANGID: 2 for Chinese (Taiwan, Hong Kong), 0 for Chinese (PRC,
// Singapore), 3 for Russian, 1 for the eleven English countries, 0 for everything else.
int LanguageIndexForLanguageId(uint16_t languageId);
int LanguageIndexForLocale(const QLocale& locale);

// Qt's own texts (the file, colour and print dialogs, the standard buttons) in the interface
// language: Qt's translations for Chinese (PRC), Chinese (Taiwan) or Russian from Qt's
// translations folder; English needs none. Replaces what an earlier call installed; false when
// the language's translations are not installed.
bool InstallQtTranslations(int language);

}  // namespace qrb
