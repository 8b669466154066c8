/*
 * Builds the main window's menu tree once as static data, using small helpers that each fill one
 * MenuItemTemplate. Popups own their children by value, so the tree nests to any depth.
 * MenuTextKey turns a node into the key under which a language file's menu section holds its
 * replacement text.
 */
#include "resources/MenuTemplate.h"

#include "resources/ResourceIds.h"

namespace qrb {

namespace {

// The kind stays at its default, Item.
MenuItemTemplate Item(int command, const char* text) {
    MenuItemTemplate item;
    item.command = command;
    item.text = text;
    return item;
}

// A separator keeps command 0 and an empty key and text, so MenuTextKey would give "0" for it.
MenuItemTemplate Separator() {
    MenuItemTemplate item;
    item.kind = MenuItemTemplate::Separator;
    return item;
}

MenuItemTemplate Popup(const char* key, const char* text, std::vector<MenuItemTemplate> children) {
    MenuItemTemplate item;
    item.kind = MenuItemTemplate::Popup;
    item.key = key;
    item.text = text;
    item.children = std::move(children);
    return item;
}

}  // namespace

const std::vector<MenuItemTemplate>& MainMenuTemplate() {
    // A function-local static is built on the first call, and that initialisation is thread-safe
    // since C++11. The returned reference stays valid for the rest of the program.
    static const std::vector<MenuItemTemplate> menu = {
        Popup("popup.file", "文件(&F)",
              {
                  Item(command::OpenHistoryFile, "打开历史数据文件(&O)\tCtrl+O"),
                  Item(command::OpenLinkedFiles, "打开链接文件(&K)..."),
                  Item(command::LinkPreviousFile, "链接上一个文件(&B)"),
                  Item(command::LinkNextFile, "链接下一个文件(&N)"),
                  Separator(),
                  Item(command::ExportExcel, "导出Excel文件(&E)"),
                  Separator(),
                  Item(command::PrintPreview, "打印(&P)"),
                  Item(command::PrintSettings, "打印设置(&I)"),
                  Separator(),
                  Item(command::LabelManager, "标签管理"),
                  Item(command::DisplaySettings, "显示参数设置(&P)"),
                  Popup("popup.language", "软件显示语言(&L)",
                        {
                            Item(command::LanguageSimplifiedChinese, "中文简体"),
                            Item(command::LanguageTraditionalChinese, "中文繁體"),
                            Item(command::LanguageEnglish, "English"),
                            Item(command::LanguageRussian, "Русский"),
                        }),
                  Separator(),
                  Item(command::Exit, "退出(&X)"),
              }),
        Popup("popup.view", "查看(&V)",
              {
                  Item(command::AlarmRecords, "报警记录(&A)"),
                  Item(command::PowerFailureRecords, "掉电记录(&P)"),
                  Item(command::OperationLog, "操作日志(&L)"),
                  Item(command::AccumulationList, "累积列表(&M)"),
              }),
        Popup("popup.tools", "工具(&T)", {Item(command::Statistics, "峰谷值统计(&S)")}),
        Popup("popup.monitor", "实时监控(&M)", {Item(command::LiveMonitor, "实时监控(&R)")}),
        Popup("popup.window", "窗口(&W)",
              {
                  Item(command::TileWindows, "平铺(&T)"),
                  Item(command::CascadeWindows, "层叠(&C)"),
              }),
        Popup("popup.help", "帮助(&H)",
              {
                  Item(command::About, "关于 QRB(&A)..."),
                  Item(command::OnlineHelp, "在线帮助(&H)"),
              }),
    };
    return menu;
}

std::string MenuTextKey(const MenuItemTemplate& item) {
    // For example, OpenHistoryFile gives "32896" and the file popup gives "popup.file". Value
    // lower-cases keys, so either form matches the language file regardless of case.
    return item.kind == MenuItemTemplate::Popup ? std::string(item.key) : std::to_string(item.command);
}

}  // namespace qrb
