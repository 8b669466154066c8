/*
 * Builds the table tests' recording in code: a generated history part is opened from the fixture's
 * temporary directory, then the configuration and each channel's tag, unit, visibility and range
 * are set, and the history is read last. Hover delivers a buttonless pointer move straight to a
 * widget.
 */
#include "tests/views/table/TableFixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "model/Container.h"
#include "tests/fixtures/HistoryFixtures.h"

namespace qrb::test {

TableRecording::TableRecording(uint32_t samples, uint32_t f0Mask) {
    LinearHistorySpec plan{.count = samples, .interval = 10000, .recordLength = 16, .channels = kTableChannels,
                           .f0Mask = f0Mask};
    const CQRBXDocPart* part = OpenHistoryPart(recording, dir_, BuildHdv2001Part(plan));
    recording.config.deviceType = 5;
    recording.config.channelCount = kTableChannels;
    recording.config.interval = 10;
    const char16_t* tags[kTableChannels] = {u"TT-101", u"PT-202", u"FT-303", u"LT-404"};
    for (int c = 0; c < kTableChannels; ++c) {
        ChannelInfo& channel = recording.channels[c];
        SetField(channel.tag, tags[c]);
        SetField(channel.unit, u"kPa");
        channel.shown = 1;
        channel.rangeLow = -40000;
        channel.rangeHigh = 40000;
    }
    recording.extra.bytes[2] = 0xFF;  // F0 full scale 0x7FFF: no F0 value is clamped
    recording.extra.bytes[3] = 0x7F;
    // A null part short-circuits, so ReadHistory never runs and Loaded() reports false.
    loaded_ = part && ReadHistory(recording, *part);
}

void Hover(QWidget* widget, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

}  // namespace qrb::test
