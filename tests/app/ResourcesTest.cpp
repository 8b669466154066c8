// Texts by number from the language files, their fallback to the built-in set, the code tables
// that follow the language index, every text of each interface in its own language, the run's
// language with Qt's translations, and the filling of printf-style texts.
#include <gtest/gtest.h>

#include "tests/app/AppTestSupport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFontInfo>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <functional>
#include <opencc/opencc.h>
#include <set>

#include "app/CMainFrame.h"
#include "app/CQRBApp.h"
#include "app/CStatusBar.h"
#include "model/Text.h"
#include "resources/BuiltinStrings.h"
#include "resources/DialogTemplates.h"
#include "resources/LanguageTables.h"
#include "resources/MenuTemplate.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/AppSettings.h"
#include "ui/Fonts.h"
#include "ui/Language.h"
#include "views/dialogs/CViewSetDlg.h"

namespace qrb {
namespace {

using test::BuiltinResourcesAfterwards;

// Walks the menu template depth first, submenus included, and collects each item's text key.
// Separators have no text and are skipped.
void CollectMenuKeys(const std::vector<MenuItemTemplate>& items, std::vector<std::string>& keys) {
    for (const MenuItemTemplate& item : items) {
        if (item.kind == MenuItemTemplate::Separator) continue;
        keys.push_back(MenuTextKey(item));
        CollectMenuKeys(item.children, keys);
    }
}

// Each parameter is a language index. Indexes 1 to 3 have a language file; index 0 reads the
// built-in set.
class LanguageFileTest : public ::testing::TestWithParam<int> {};

TEST_P(LanguageFileTest, HasEveryTextTheBuiltinSetHas) {
    LanguageModule module;
    // Stops this language's case when its file does not load, since every later check would fail
    // for that one reason.
    ASSERT_TRUE(module.Load(QFile::encodeName(LanguageFilePath(GetParam())).toStdString()));
    for (int id : BuiltinStringIds()) {
        std::optional<std::string> text = module.String(id);
        ASSERT_TRUE(text) << "string " << id;
        EXPECT_FALSE(text->empty()) << "string " << id;
    }
    std::vector<std::string> keys;
    CollectMenuKeys(MainMenuTemplate(), keys);
    for (const std::string& key : keys) EXPECT_TRUE(module.MenuText(resource::MainFrame, key)) << "menu " << key;
    for (const DialogTemplate& dialog : DialogTemplates()) {
        EXPECT_TRUE(module.DialogText(dialog.id, "caption")) << "dialog " << dialog.id;
        for (const ControlTemplate& control : dialog.controls) {
            // The check reads only the first character of the control's C string, so a control
            // with an empty text needs no entry in the file.
            if (*control.text) {
                EXPECT_TRUE(module.DialogText(dialog.id, std::to_string(control.id))) << control.id;
            }
        }
    }
    // The version block must have a non-empty description and the same file version in every
    // language file.
    EXPECT_FALSE(module.VersionValue("FileDescription").empty());
    EXPECT_EQ(module.VersionValue("FileVersion"), "4.10.1.0");
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageFileTest, ::testing::Values(1, 2, 3));

// ---- Every text of an interface in its own language ----------------------------------------------

// Whether a text holds Chinese: a Han character, or Chinese or full-width punctuation.
bool HoldsChinese(const QString& text) {
    // The code point ranges are CJK Extension A and the Unified Ideographs (0x3400–0x9FFF), CJK
    // symbols and punctuation (0x3000–0x303F), and half-width and full-width forms
    // (0xFF00–0xFFEF).
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3400 && u <= 0x9FFF) || (u >= 0x3000 && u <= 0x303F) || (u >= 0xFF00 && u <= 0xFFEF)) return true;
    }
    return false;
}

// Whether a text holds a Simplified Chinese character: one the conversion to Traditional Chinese
// (as Taiwan writes it) changes. Character by character, so no phrase of the conversion's
// dictionary reads the text another way.
bool HoldsSimplifiedChinese(const QString& text) {
    // Opened once per process and kept. OpenCC reports a failed open as opencc_t(-1); every later
    // call then adds a failure and answers false.
    static const opencc_t converter = opencc_open("s2tw.json");
    if (converter == opencc_t(-1)) {
        ADD_FAILURE() << "no conversion to Traditional Chinese";
        return false;
    }
    for (QChar c : text) {
        // Only ideographs are converted. Punctuation and other characters look the same in both
        // scripts.
        if (c.unicode() < 0x3400 || c.unicode() > 0x9FFF) continue;
        const QByteArray character = QString(c).toUtf8();
        char* converted = opencc_convert_utf8(converter, character.constData(), size_t(character.size()));
        // A null conversion counts as not simplified.
        const bool simplified = converted && character != converted;
        opencc_convert_utf8_free(converted);
        if (simplified) return true;
    }
    return false;
}

// Every text the interface of a language shows, named by where it comes from: the string table,
// menu 128, the dialogs, the toolbar, the curve's context menu, the open dialog's title, the
// display settings' channel names and the default print title.
std::vector<std::pair<std::string, QString>> InterfaceTexts(int language) {
    // Numbered texts, menu texts and dialog texts come from whatever resources are loaded now. The
    // toolbar, the curve menu and the open dialog title are read from code tables by the language
    // argument.
    std::vector<std::pair<std::string, QString>> texts;
    for (int id : BuiltinStringIds()) texts.emplace_back("string " + std::to_string(id), LoadText(id));
    // Held in a std::function so the lambda can call itself for each submenu.
    std::function<void(const std::vector<MenuItemTemplate>&)> menu = [&](const std::vector<MenuItemTemplate>& items) {
        for (const MenuItemTemplate& item : items) {
            if (item.kind == MenuItemTemplate::Separator) continue;
            // The template's own text is the fallback when the loaded resources have no entry for
            // the key.
            texts.emplace_back("menu " + MenuTextKey(item), MenuText(resource::MainFrame, MenuTextKey(item), item.text));
            menu(item.children);
        }
    };
    menu(MainMenuTemplate());
    for (const DialogTemplate& dialog : DialogTemplates()) {
        const std::string name = "dialog " + std::to_string(dialog.id);
        texts.emplace_back(name + " caption", DialogText(dialog.id, "caption", dialog.caption));
        for (const ControlTemplate& control : dialog.controls)
            texts.emplace_back(name + " control " + std::to_string(control.id),
                               DialogText(dialog.id, std::to_string(control.id), control.text));
    }
    for (int item = 0; item < kToolbarItemCount; ++item)
        texts.emplace_back("toolbar " + std::to_string(item), QString::fromUtf8(ToolbarCaption(language, item)));
    // Both the disabled and the enabled form of each curve menu item are collected.
    for (int item = 0; item < kCurveMenuItemCount; ++item)
        for (bool enabled : {false, true})
            texts.emplace_back("curve menu " + std::to_string(item), QString::fromUtf8(CurveMenuText(language, item, enabled)));
    texts.emplace_back("open dialog title", QString::fromUtf8(OpenDialogTitle(language)));
    AppSettings settings;
    // The language is set before the resets, so the defaults they build are built for this
    // language.
    settings.misc.language = language;
    settings.ResetCurveSettings();
    settings.ResetPrintSettings();
    texts.emplace_back("print title", QString::fromStdU16String(FieldText(settings.print.title)));
    // The channel names are read from the display settings dialog's combo box, which is built from
    // these settings.
    CViewSetDlg view(settings);
    auto* channels = view.Get<QComboBox>(control::ViewSetChannel);
    for (int i = 0; i < channels->count(); ++i) texts.emplace_back("channel name", channels->itemText(i));
    return texts;
}

class InterfaceTextsTest : public ::testing::TestWithParam<int> {};

// English and Russian show no Chinese, Traditional Chinese no Simplified Chinese form, but for
// the language menu's own names of the Chinese languages. (Tags and units come from the file.)
TEST_P(InterfaceTextsTest, NoSimplifiedChineseLeftInAnotherLanguage) {
    const int language = GetParam();
    // Created before any language is loaded and kept until the test ends, as in every test here
    // that loads a language.
    BuiltinResourcesAfterwards restore;
    ASSERT_TRUE(LoadLanguageResources(language));
    const std::set<std::string> languageNames = {"menu " + std::to_string(command::LanguageSimplifiedChinese),
                                                 "menu " + std::to_string(command::LanguageTraditionalChinese)};
    const std::vector<std::pair<std::string, QString>> texts = InterfaceTexts(language);
    // A lower bound on the number of texts, so an almost empty collection cannot pass by checking
    // nothing.
    ASSERT_GT(texts.size(), 300u);
    for (const auto& [where, text] : texts) {
        if (languageNames.count(where)) continue;
        // Traditional Chinese may hold Han characters, only none that the conversion changes.
        // English and Russian may hold none at all.
        const bool leftOver = language == kTraditionalChinese ? HoldsSimplifiedChinese(text) : HoldsChinese(text);
        EXPECT_FALSE(leftOver) << where << ": " << text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, InterfaceTextsTest, ::testing::Values(1, 2, 3));

// The texts each language once showed in Simplified Chinese or in another's words.
struct OwnTextCase {
    const char* name;
    int language;
    std::function<QString()> text;
    const char* expected;
};

// Lets gtest name a case in its output by its name and not by the struct's bytes, which hold a
// std::function.
void PrintTo(const OwnTextCase& c, std::ostream* os) { *os << c.name; }

QString DefaultPrintTitle() {
    AppSettings settings;
    settings.ResetPrintSettings();
    return QString::fromStdU16String(FieldText(settings.print.title));
}
QString UnknownEvent() { return LoadText(text::UnknownEvent); }
// The enabled form of item 3 in the curve's context menu.
QString AddLabelItem(int language) { return QString::fromUtf8(CurveMenuText(language, 3, true)); }

// Each case names its language, and language 0 loads no file. The expected strings are compared
// exactly, spelling and all.
const OwnTextCase kOwnTextCases[] = {
    {"printTitleChinese", 0, DefaultPrintTitle, "历史曲线"},
    {"printTitleEnglish", 1, DefaultPrintTitle, "History Curve"},
    {"printTitleTraditional", 2, DefaultPrintTitle, "歷史曲線"},
    {"printTitleRussian", 3, DefaultPrintTitle, "Исторические кривые"},
    {"unknownEventChinese", 0, UnknownEvent, "unknow event"},
    {"unknownEventEnglish", 1, UnknownEvent, "Unknown event"},
    {"unknownEventTraditional", 2, UnknownEvent, "未知事件"},
    {"unknownEventRussian", 3, UnknownEvent, "Неизвестное событие"},
    {"addLabelEnglish", 1, [] { return AddLabelItem(1); }, "Add Time Label"},
    {"addLabelRussian", 3, [] { return AddLabelItem(3); }, "Добавить метку времени"},
    {"alarmsRussian", 3, [] { return QString::fromUtf8(ToolbarCaption(3, 10)); }, "Журнал аварий"},
    {"totalF0English", 1, [] { return LoadText(text::TotalF0Header); }, "Total F0"},
};

class OwnTextsTest : public ::testing::TestWithParam<OwnTextCase> {};

TEST_P(OwnTextsTest, EachLanguageHasItsOwn) {
    const OwnTextCase& c = GetParam();
    BuiltinResourcesAfterwards restore;
    if (c.language != 0) {
        ASSERT_TRUE(LoadLanguageResources(c.language));
    }
    EXPECT_EQ(c.text(), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Texts, OwnTextsTest, ::testing::ValuesIn(kOwnTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The run's language is fixed after the settings are read: the language's resources, Qt's own
// dialogs in that language, and the print defaults' title in it.
TEST(StartLanguageTest, ResourcesQtTranslationsAndThePrintTitle) {
    struct Case {
        int language;
        const char* cancel;  // Qt's standard button
        const char* title;
    } const cases[] = {{0, "取消", "历史曲线"}, {1, "Cancel", "History Curve"}, {3, "Отмена", "Исторические кривые"},
                       {2, "取消", "歷史曲線"}};
    BuiltinResourcesAfterwards restore;
    QTemporaryDir folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        AppSettings settings;
        // Every case reads the same missing file, and loading writes nothing, so each starts from
        // defaults before the language is set.
        settings.filePath = folder.filePath(QStringLiteral("QRB-Config.ini"));
        settings.LoadAllSettings();
        settings.misc.language = c.language;
        // StartLanguage is expected to install Qt's translations for the language and to build the
        // print title in it. Qt's Cancel button text and the print title are read back to check
        // both.
        CQRBApp::StartLanguage(settings, QCoreApplication::applicationDirPath());
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.cancel));
        EXPECT_EQ(QString::fromStdU16String(FieldText(settings.print.title)), QString::fromUtf8(c.title));
    }
    InstallQtTranslations(kEnglish);  // Qt's own texts as the other tests expect them
}

TEST(ResourcesTest, LanguageFileSuppliesTextsByNumber) {
    BuiltinResourcesAfterwards restore;
    ASSERT_TRUE(LoadLanguageResources(1));
    // Text 2001 is read from the English file.
    EXPECT_EQ(LoadText(2001), QStringLiteral("Configuration error"));
    EXPECT_EQ(LoadText(text::DeviceNameLabel), QStringLiteral("Device name: "));  // quoted: the space stays
    // The last argument is the fallback text. Getting the file's text back, and not "x", shows the
    // menu section was read.
    EXPECT_EQ(MenuText(resource::MainFrame, "32896", "x"), QStringLiteral("&Open History Data File\tCtrl+O"));
}

TEST(ResourcesTest, MissingLanguageFileKeepsChineseResourcesWhileCodeTablesFollowTheIndex) {
    BuiltinResourcesAfterwards restore;
    QTemporaryDir empty;
    // The folder holds no language file, so loading fails and the built-in Chinese texts stay in
    // place.
    EXPECT_FALSE(LoadLanguageResources(3, empty.path()));
    EXPECT_EQ(LoadText(2000), QStringLiteral("文件格式错误或其他厂家文件"));

    AppSettings settings;
    settings.filePath = empty.filePath(QStringLiteral("QRB-Config.ini"));
    // Index 3 is set even though its file failed to load. Menu and status bar texts stay built in,
    // while the toolbar's icon texts, the open dialog title, the status bar font and the help page
    // come from tables indexed by the language and follow index 3.
    settings.misc.language = 3;
    CMainFrame frame(settings);
    ASSERT_TRUE(frame.Create());
    EXPECT_EQ(frame.menuBar()->actions().value(0)->text(), QStringLiteral("文件(&F)"));
    EXPECT_EQ(frame.Action(command::OpenHistoryFile)->text(), QStringLiteral("打开历史数据文件(&O)\tCtrl+O"));
    EXPECT_EQ(frame.Action(command::OpenHistoryFile)->iconText(), QStringLiteral("Открыть"));
    EXPECT_EQ(frame.Action(command::OperationLog)->iconText(), QStringLiteral("Журн. операц."));
    EXPECT_TRUE(frame.Action(command::LanguageRussian)->isChecked());
    EXPECT_FALSE(frame.Action(command::LanguageSimplifiedChinese)->isChecked());
    EXPECT_EQ(frame.StatusBar()->PaneText(1), QStringLiteral("设备名称："));
    EXPECT_EQ(QString::fromUtf8(OpenDialogTitle(3)), QStringLiteral("Открыть исторический файл"));
    EXPECT_STREQ(StatusBarFontFor(3).family, "Arial");
    EXPECT_EQ(StatusBarFontFor(3).pixelHeight, 13);
    EXPECT_STREQ(HelpPageFileName(3), "help_eng.html");
    // The product title reads the missing file's version texts: both empty.
    EXPECT_EQ(ProductTitle(3, empty.path()), QStringLiteral(" V"));
}

TEST(ResourcesTest, ProductTitleFromTheLanguagesVersionTexts) {
    // The title is the language's product name, then " V", then its file version. Traditional
    // Chinese has its own name.
    EXPECT_EQ(ProductTitle(0), QStringLiteral("上位机数据管理软件 V4.10.1.0"));
    EXPECT_EQ(ProductTitle(1), QStringLiteral("Data Management Software V4.10.1.0"));
    EXPECT_EQ(ProductTitle(2), QStringLiteral("上位機數據管理軟體 V4.10.1.0"));
}

TEST(ResourcesTest, ToolbarCaptionTablesHaveSixteenEntriesWithSeparators) {
    for (int language = 0; language < kLanguageCount; ++language) {
        // Items 3, 7, 9 and 13 are separators and item 2 is the same in every table. A non-empty
        // item 15 shows each table reaches sixteen entries.
        for (int item : {3, 7, 9, 13}) EXPECT_STREQ(ToolbarCaption(language, item), "|");
        EXPECT_STREQ(ToolbarCaption(language, 2), "XLS");
        EXPECT_STRNE(ToolbarCaption(language, 15), "");
    }
    EXPECT_STREQ(ToolbarCaption(1, 14), "Display Settings");
    EXPECT_STREQ(ToolbarCaption(2, 1), "列印");
    EXPECT_STREQ(ToolbarCaption(-1, 0), "打开文件");  // an index outside 0..3 reads the first table
}

TEST(LanguageModuleTest, ParsesSectionsEscapesAndQuotes) {
    LanguageModule m;
    // The input has a UTF-8 byte order mark, a comment, a value with spaces around it and a CRLF
    // end, \t and \n escapes, a quoted value, a menu section, an entry without a key and a line
    // without '='.
    m.Parse("\xEF\xBB\xBF# comment\n[Strings]\n 7 = a\\tb\\nc \r\n8=\" padded \"\n[MENU 128]\nPopup.File=&F\n=x\nnokey\n");
    // The unquoted value is trimmed at both ends, the \r before the newline included, and its
    // escapes are turned into characters.
    EXPECT_EQ(m.String(7).value_or("?"), "a\tb\nc");
    EXPECT_EQ(m.String(8).value_or("?"), " padded ");
    // "[MENU 128]" serves MenuText for menu 128, and the key matches whatever its case:
    // "Popup.File" is found as "popup.file".
    EXPECT_EQ(m.MenuText(128, "popup.file").value_or("?"), "&F");
    // Id 9 never appears, and the text has no dialog section, so both lookups come back empty.
    EXPECT_FALSE(m.String(9));
    EXPECT_FALSE(m.DialogText(100, "caption"));
}

struct FormatCase {
    const char* name;
    const char* format;
    std::vector<QVariant> arguments;
    const char* expected;
    friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }
};

class FormatTextTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTextTest, FillsLikePrintf) {
    const FormatCase& c = GetParam();
    QString out;
    // FormatText takes a braced list, so the stored arguments are spread by count. Every case with
    // more than two arguments has exactly four.
    switch (c.arguments.size()) {
    case 0: out = FormatText(QString::fromUtf8(c.format), {}); break;
    case 1: out = FormatText(QString::fromUtf8(c.format), {c.arguments[0]}); break;
    case 2: out = FormatText(QString::fromUtf8(c.format), {c.arguments[0], c.arguments[1]}); break;
    default:
        out = FormatText(QString::fromUtf8(c.format), {c.arguments[0], c.arguments[1], c.arguments[2], c.arguments[3]});
    }
    EXPECT_EQ(out, QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FormatTextTest,
    ::testing::Values(FormatCase{"interval", "%.1f 秒", {QVariant(2.5)}, "2.5 秒"},
                      FormatCase{"duration", "%d天%d小时%d分%d秒", {1u, 2u, 3u, 4u}, "1天2小时3分4秒"},
                      FormatCase{"unsignedLong", "ID：%lu", {QVariant(qint64(4242))}, "ID：4242"},
                      FormatCase{"textAndNumber", "%s: %d", {QStringLiteral("dir"), 2}, "dir: 2"},
                      FormatCase{"widthAndZeros", "[%5d|%-4d|%03d]", {12, 7, 5, 0}, "[   12|7   |005]"},
                      FormatCase{"percent", "100%% %d", {QVariant(1)}, "100% 1"},
                      // A text from a file asks for more than it gets: the missing ones are empty.
                      FormatCase{"missingArgument", "%d and %s.", {QVariant(1)}, "1 and ."},
                      FormatCase{"numberForText", "%s", {QVariant(15)}, "15"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qrb

namespace qrb {
namespace {

// A face a window asks for, and the installed face it must resolve to.
struct FaceCase {
    const char* requested;
    const char* installed;
};

// The Windows faces the windows ask for are drawn in installed faces of the same kind.
TEST(FontSubstitution, MapsWindowsFacesToInstalledFacesOfTheSameKind) {
    // QFontInfo reports the face actually matched on this system, so these cases hold only where
    // the listed faces are installed.
    InstallFontSubstitutions();
    const FaceCase cases[] = {
        {"Arial", "Liberation Sans"},      // control row: a face the system has a twin of
        {"simsun", "WenQuanYi Zen Hei"},   {"宋体", "WenQuanYi Zen Hei"},
        {"Microsoft Yahei", "WenQuanYi Zen Hei"}, {"Times New Roman", "Liberation Serif"},
    };
    for (const FaceCase& c : cases) {
        QFont font(QString::fromUtf8(c.requested));
        // The same pixel size for every case, so only the family decides the match.
        font.setPixelSize(12);
        EXPECT_EQ(QFontInfo(font).family(), QString::fromUtf8(c.installed)) << c.requested;
    }
}

}  // namespace
}  // namespace qrb
