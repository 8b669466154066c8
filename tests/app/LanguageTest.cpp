// The interface language chosen from the system locale when the settings name none.
#include <gtest/gtest.h>

#include "tests/app/AppTestSupport.h"

#include "ui/Language.h"

namespace qrb {
namespace {

// One locale name paired with the index LanguageIndexForLocale must return for it.
struct LocaleCase {
    const char* locale;
    int language;
    // Lets gtest print a failing case by its locale name rather than as raw bytes.
    friend void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.locale; }
};

class LocaleLanguageTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleLanguageTest, MapsLikeTheLanguageIdTable) {
    // The name is Latin-1 text such as "zh_TW", which QLocale parses before the index is compared.
    EXPECT_EQ(LanguageIndexForLocale(QLocale(QString::fromLatin1(GetParam().locale))), GetParam().language);
}

// Each case becomes its own test, named by its locale string.
INSTANTIATE_TEST_SUITE_P(
    Locales, LocaleLanguageTest,
    ::testing::Values(LocaleCase{"zh_TW", 2}, LocaleCase{"zh_HK", 2}, LocaleCase{"zh_CN", 0}, LocaleCase{"zh_SG", 0},
                      LocaleCase{"zh_MO", 0}, LocaleCase{"ru_RU", 3}, LocaleCase{"ru_UA", 3}, LocaleCase{"en_US", 1},
                      LocaleCase{"en_GB", 1}, LocaleCase{"en_AU", 1}, LocaleCase{"en_CA", 1}, LocaleCase{"en_NZ", 1},
                      LocaleCase{"en_IE", 1}, LocaleCase{"en_ZA", 1}, LocaleCase{"en_JM", 1}, LocaleCase{"en_BZ", 1},
                      LocaleCase{"en_TT", 1}, LocaleCase{"en_IN", 0}, LocaleCase{"de_DE", 0}, LocaleCase{"ja_JP", 0},
                      LocaleCase{"C", 0}),
    [](const auto& info) { return std::string(info.param.locale); });

TEST(LanguageIdTest, TableRowsGiveTheirIndex) {
    // Streaming the id labels each failure with the id that broke it.
    for (uint16_t id : {0x0404, 0x0C04}) EXPECT_EQ(LanguageIndexForLanguageId(id), 2) << id;
    // Ids outside the groups for 1, 2 and 3 are expected to give 0, as unmatched locales do above.
    for (uint16_t id : {0x0804, 0x1004, 0x1404, 0x0407, 0x0000}) EXPECT_EQ(LanguageIndexForLanguageId(id), 0) << id;
    EXPECT_EQ(LanguageIndexForLanguageId(0x0419), 3);
    for (uint16_t id : {0x0409, 0x0809, 0x0C09, 0x1009, 0x1409, 0x1809, 0x1C09, 0x2009, 0x2409, 0x2809, 0x2C09})
        EXPECT_EQ(LanguageIndexForLanguageId(id), 1) << id;
    // This id shares its low byte with the list above yet must give 0, so the mapping cannot go by
    // the low byte alone.
    EXPECT_EQ(LanguageIndexForLanguageId(0x4009), 0);
}

}  // namespace
}  // namespace qrb
