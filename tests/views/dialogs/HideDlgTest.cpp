// The hide-curves dialog: one row per channel with its check box; show all and hide all change
// only the boxes; OK sets every shown flag through the recording's editor, Cancel nothing.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "resources/ResourceIds.h"
#include "tests/views/TestEditor.h"
#include "views/dialogs/CHideDlg.h"

namespace qrb {
namespace {

// A four-channel recording where channel index 2 starts hidden and the others shown, so both hide
// all and show all have flags to change.
class HideCurvesTest : public ::testing::Test {
protected:
    HideCurvesTest() {
        recording.config.channelCount = 4;
        // The first tag is non-ASCII; the listing test expects it back unchanged in column 1.
        const char16_t* tags[] = {u"炉膛温度", u"TT-102", u"PT-201", u"FT-301"};
        for (int c = 0; c < 4; ++c) {
            SetField(recording.channels[c].tag, tags[c]);
            // Starting flags are 1, 1, 0, 1 for the four counted channels.
            recording.channels[c].shown = c != 2;
        }
        // Index 4 lies past channelCount, so its flag staying 1 in every expectation shows that
        // only counted channels are written.
        recording.channels[4].shown = 1;  // beyond the channel count: never touched
    }

    // Shown flags of the first five channels: the four counted ones plus index 4 as a sentinel,
    // e.g. {1, 1, 0, 1, 1} before any change.
    std::vector<int> Shown() const {
        std::vector<int> shown;
        for (const ChannelInfo& channel : recording.channels) shown.push_back(channel.shown);
        shown.resize(5);
        return shown;
    }
    // Finds the push button by its resource id and clicks it, so the dialog's own slots run as
    // they would for a real click.
    static void Click(CHideDlg& dialog, int id) { QTest::mouseClick(dialog.Get<QPushButton>(id), Qt::LeftButton); }

    Recording recording;
    // Its `changes` are what the tests read to see whether OK went through the editor.
    test::TestEditor editor{recording};
};

TEST_F(HideCurvesTest, ListsTheChannelsWithTheirShownFlags) {
    CHideDlg dialog(editor);
    QTreeWidget* list = dialog.List();
    // One row per counted channel, not one per channel slot.
    ASSERT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("选择"));
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("通道"));
    EXPECT_EQ(list->header()->sectionSize(0), 45);
    EXPECT_EQ(list->header()->sectionSize(1), 130);
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("炉膛温度"));
    // Column 0 carries only the check box, with no text.
    EXPECT_TRUE(list->topLevelItem(0)->text(0).isEmpty());
    // Check states mirror the starting flags: index 2 unchecked, index 3 checked.
    EXPECT_EQ(list->topLevelItem(2)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(list->topLevelItem(3)->checkState(0), Qt::Checked);
}

TEST_F(HideCurvesTest, HideAllThenOkClearsEveryShownFlag) {
    CHideDlg dialog(editor);
    dialog.show();
    Click(dialog, control::HideHideAll);
    EXPECT_EQ(Shown(), (std::vector<int>{1, 1, 0, 1, 1}));  // nothing changes before OK
    EXPECT_TRUE(editor.changes.empty());
    Click(dialog, control::Ok);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // OK writes each counted channel's flag from its row; index 4 stays 1.
    EXPECT_EQ(Shown(), (std::vector<int>{0, 0, 0, 0, 1}));
    // A single ChannelsShown change covers all four flags.
    EXPECT_EQ(editor.changes, std::vector<RecordingChange>{RecordingChange::ChannelsShown});
}

TEST_F(HideCurvesTest, ShowAllThenOkSetsEveryShownFlag) {
    CHideDlg dialog(editor);
    dialog.show();
    Click(dialog, control::HideShowAll);
    // A row unchecked by hand after show all shows that OK reads each box as it stands at that
    // moment.
    dialog.List()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    Click(dialog, control::Ok);
    EXPECT_EQ(Shown(), (std::vector<int>{1, 0, 1, 1, 1}));
}

TEST_F(HideCurvesTest, CancelChangesNothing) {
    CHideDlg dialog(editor);
    dialog.show();
    Click(dialog, control::HideHideAll);
    Click(dialog, control::Cancel);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The starting flags survive even though hide all was clicked before Cancel.
    EXPECT_EQ(Shown(), (std::vector<int>{1, 1, 0, 1, 1}));
    EXPECT_TRUE(editor.changes.empty());
}

// A configuration claiming more channels than a recording holds lists the 32 there are.
TEST_F(HideCurvesTest, AtMost32Rows) {
    // 40 exceeds the 32 channels a recording holds, so the row count is capped at 32.
    recording.config.channelCount = 40;
    CHideDlg dialog(editor);
    EXPECT_EQ(dialog.List()->topLevelItemCount(), 32);
}

}  // namespace
}  // namespace qrb
