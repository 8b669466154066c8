/*
 * Maps a QLocale to a Windows LANGID, maps a LANGID to one of the four interface language indices,
 * and installs Qt's own translations for a chosen index. LanguageIndexForLocale chains the first
 * two steps. InstallQtTranslations keeps at most one translator installed, holds it in a
 * function-local static and swaps it on each call.
 */
#include "ui/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace qrb {

uint16_t LanguageIdForLocale(const QLocale& locale) {
    const QLocale::Territory t = locale.territory();
    switch (locale.language()) {
    case QLocale::Chinese:
        switch (t) {
        // For example, zh_HK yields 0x0C04, which LanguageIndexForLanguageId turns into
        // kTraditionalChinese (2).
        case QLocale::Taiwan: return 0x0404;
        case QLocale::HongKong: return 0x0C04;
        case QLocale::China: return 0x0804;
        case QLocale::Singapore: return 0x1004;
        case QLocale::Macao: return 0x1404;
        // Chinese of any other territory gets 0x0004; like Macao's 0x1404, it is not listed in
        // LanguageIndexForLanguageId, so it falls to Simplified Chinese.
        default: return 0x0004;
        }
    case QLocale::Russian:
        // Every Russian locale counts as Russian here, whatever its territory.
        return 0x0419;
    case QLocale::English:
        switch (t) {
        case QLocale::UnitedStates: return 0x0409;
        case QLocale::UnitedKingdom: return 0x0809;
        case QLocale::Australia: return 0x0C09;
        case QLocale::Canada: return 0x1009;
        case QLocale::NewZealand: return 0x1409;
        case QLocale::Ireland: return 0x1809;
        case QLocale::SouthAfrica: return 0x1C09;
        case QLocale::Jamaica: return 0x2009;
        case QLocale::Belize: return 0x2809;
        case QLocale::TrinidadAndTobago: return 0x2C09;
        case QLocale::India: return 0x4009;
        // English of an unlisted territory, such as en_DE, gets 0x0009, which is also unlisted
        // below and so selects Simplified Chinese, not English.
        default: return 0x0009;
        }
    default:
        // Every other language yields 0, which LanguageIndexForLanguageId also maps to Simplified
        // Chinese.
        return 0;
    }
}

int LanguageIndexForLanguageId(uint16_t languageId) {
    switch (languageId) {
    case 0x0404:
    case 0x0C04:
        return kTraditionalChinese;
    case 0x0804:
    case 0x1004:
        return kSimplifiedChinese;
    case 0x0419:
        return kRussian;
    case 0x0409:
    case 0x0809:
    case 0x0C09:
    case 0x1009:
    case 0x1409:
    case 0x1809:
    case 0x1C09:
    case 0x2009:
    case 0x2409:
    case 0x2809:
    case 0x2C09:
        return kEnglish;
    default:
        return kSimplifiedChinese;
    }
}

int LanguageIndexForLocale(const QLocale& locale) { return LanguageIndexForLanguageId(LanguageIdForLocale(locale)); }

bool InstallQtTranslations(int language) {
    // Owns the one translator this function installed, and outlives each call so that the next
    // call can remove it.
    static std::unique_ptr<QTranslator> installed;
    // The old translator leaves the application before reset() destroys it, even when the new
    // language then fails to load.
    if (installed) QCoreApplication::removeTranslator(installed.get());
    installed.reset();
    // Indexed by language index. English (1) has no entry, so it ends with no translator and
    // returns true, as does an index outside 0..3.
    const char* locales[] = {"zh_CN", nullptr, "zh_TW", "ru"};
    if (!IsLanguageIndex(language) || !locales[language]) return true;
    auto translator = std::make_unique<QTranslator>();
    // Looks in Qt's translations folder for files named like qtbase_zh_CN.qm; on failure no
    // translator is left installed.
    if (!translator->load(QLocale(QString::fromLatin1(locales[language])), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    // Stored only after installation has succeeded, so installed is null whenever no translator is
    // in place.
    installed = std::move(translator);
    return true;
}

}  // namespace qrb
