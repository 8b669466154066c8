/*
 * Draws the curve view into off-screen RGB32 images and copies parts between them: the two scales,
 * the overview band with the view marker, and the plot. A plot buffer holds the plot image plus
 * what is drawn over it (cursor line, measuring cursors, readout), and all of these are composited
 * into the whole-client image. Layout must run first: it sizes every buffer from the client size
 * and sets laidOut_, which each drawing step checks. overlay_ lists the rectangles drawn over the
 * plot, so DrawCursor restores only those from the plot image, and plotFresh_ marks when the whole
 * plot must be presented. The presented, viewChanged and measuringChanged callbacks tell the owner
 * what changed, and settings come from settings_ when set, otherwise from the global settings.
 */
#include "views/curve/CurveCanvas.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

#include "model/Recording.h"
#include "ui/AppSettings.h"
#include "ui/Fonts.h"
#include "views/curve/TimeLabels.h"

namespace qrb {

namespace {

const QColor kOverviewFill(64, 64, 64);
const QColor kOverviewPen(191, 191, 191);
const QColor kMarkerColour(0, 0, 255);
const QColor kHighlightedMarkerColour(0, 255, 255);
constexpr int kReadoutFontPixels = 13;

// Copies `part` of `from` into `to` at `at` + part's position, clipped to both images.
void Blit(QImage& to, QPoint at, const QImage& from, QRect part) {
    // The part is clipped to the source, then the target to the destination, and the source corner
    // is worked back from the clipped target. For example, part (0,0,100,10) at (-20,0) gives
    // target (0,0,80,10) and source (20,0), so columns 20 to 99 land in 0 to 79. The 4 bytes per
    // pixel match the RGB32 buffers from MakeBuffer.
    part &= from.rect();
    const QRect target = part.translated(at) & to.rect();
    if (target.isEmpty()) return;
    const QPoint source = target.topLeft() - at;
    const size_t bytes = size_t(target.width()) * 4;
    for (int row = 0; row < target.height(); ++row)
        std::memcpy(to.scanLine(target.top() + row) + size_t(target.left()) * 4,
                    from.constScanLine(source.y() + row) + size_t(source.x()) * 4, bytes);
}

QImage MakeBuffer(QSize size) {
    // An empty size gives a null image, which every drawing step checks for and skips.
    if (size.isEmpty()) return QImage();
    QImage image(size, QImage::Format_RGB32);
    image.fill(CurveSystemColours().buttonFace);
    return image;
}

}  // namespace

CurveCanvas::CurveCanvas() = default;

void CurveCanvas::SetRecording(const Recording* recording) {
    recording_ = recording;
    // A new recording asks for its envelope afresh, so the next draw passes the callback again.
    envelopeAsked_ = envelopePending_ = false;
}

const CurveDisplaySettings& CurveCanvas::DisplaySettings() const {
    return settings_ ? settings_->curve : Settings().curve;
}

const PrintSettings& CurveCanvas::PagePrintSettings() const { return settings_ ? settings_->print : Settings().print; }

int CurveCanvas::Language() const { return settings_ ? settings_->misc.language : LanguageIndex(); }

bool CurveCanvas::EnvelopeOn() const { return settings_ ? settings_->curveEnvelope : Settings().curveEnvelope; }

const HistorySummary* CurveCanvas::EnvelopeForDrawing() {
    envelopePending_ = false;
    if (!EnvelopeOn() || !recording_) return nullptr;
    // The first request starts the build and leaves word whom to tell; later ones only look.
    const HistorySummary* summary = recording_->summary.Request(envelopeAsked_ ? nullptr : envelopeEnded);
    envelopeAsked_ = true;
    // Pending only when nothing came back and the summary is still building.
    envelopePending_ = !summary && recording_->summary.CurrentState() == SummaryBuilder::State::Building;
    return summary;
}

// ---- Layout -------------------------------------------------------------------------------------

void CurveCanvas::Layout(QSize client) {
    // Remembered here so FullRedraw can see the setting change and lay out again.
    secondScaleShown_ = DisplaySettings().scale2Enabled != 0;
    if (recording_) {
        interval_ = recording_->config.interval;
    }
    areas_ = LayoutCurveAreas(client, secondScaleShown_);
    Image(CurveBuffer::Whole) = MakeBuffer(client);
    Image(CurveBuffer::Band) = MakeBuffer(areas_.band.size());
    Image(CurveBuffer::OverviewImage) = MakeBuffer(areas_.band.size());
    Image(CurveBuffer::Plot) = MakeBuffer(areas_.plot.size());
    Image(CurveBuffer::PlotImage) = MakeBuffer(areas_.plot.size());
    Image(CurveBuffer::Scale1) = MakeBuffer(areas_.scale1.size());
    // With the second scale hidden its buffer is null, and DrawScales skips it.
    Image(CurveBuffer::Scale2) = MakeBuffer(secondScaleShown_ ? areas_.scale2.size() : QSize());
    if (recording_) {
        // The view and the scratch space follow the new widths: the scratch space is sized for the
        // wider of plot and band and for the history's record length.
        view_.Relayout(recording_->history, BandWidth());
        scratch_.Reserve(std::max(areas_.plot.width(), areas_.band.width()), recording_->history.RecordLength());
    }
    // The fresh buffers have nothing drawn over them, and the plot is not drawn yet.
    overlay_ = Overlay();
    plotFresh_ = false;
    laidOut_ = true;
}

ColumnMapping CurveCanvas::PlotMapping() const {
    return ColumnMapping{view_.firstSample, view_.lastSample, areas_.plot.width()};
}

// ---- Presenting ---------------------------------------------------------------------------------

void CurveCanvas::Present(CurveBuffer from, CurveBuffer to, QPoint at, QRect part) {
    Blit(Image(to), at, Image(from), part);
}

void CurveCanvas::Presented(const QRect& part) {
    // Empty parts are not reported.
    if (presented && !part.isEmpty()) presented(part);
}

// ---- Drawing sequence ---------------------------------------------------------------------------

void CurveCanvas::FullRedraw() {
    if (!laidOut_ || !recording_) return;
    // The second scale was switched on or off since the last layout, so the buffers are laid out
    // again at the same client size.
    if ((DisplaySettings().scale2Enabled != 0) != secondScaleShown_) Layout(areas_.client.size());
    // The order matters: DrawMarker starts from the overview image, and DrawCursor starts from the
    // plot buffer that PlotView fills.
    Image(CurveBuffer::Whole).fill(CurveSystemColours().buttonFace);
    DrawScales();
    DrawOverviewImage();
    DrawMarker(false);
    PlotView(1);
    DrawCursor(nullptr);
    Presented(areas_.client);
    if (viewChanged) viewChanged();
}

void CurveCanvas::RedrawView(int step) {
    if (laidOut_ && recording_) {
        // The marker is highlighted while the pointer is over it.
        DrawMarker(hitZone == ZoneMarker);
        PlotView(step);
        DrawCursor(nullptr);
        Presented(areas_.client);
    }
    // viewChanged is called even when nothing could be drawn.
    if (viewChanged) viewChanged();
}

void CurveCanvas::DrawScales() {
    const CurveDisplaySettings& s = DisplaySettings();
    const int language = Language();
    const SystemColours& system = CurveSystemColours();
    struct Side {
        CurveBuffer buffer;
        QRect area;
        ScaleSide side;
    };
    for (const Side& scale : {Side{CurveBuffer::Scale1, areas_.scale1, ScaleSide::Left},
                              Side{CurveBuffer::Scale2, areas_.scale2, ScaleSide::Right}}) {
        QImage& image = Image(scale.buffer);
        if (image.isNull() || scale.area.isEmpty()) continue;
        const ScaleGeometry geometry = LayoutScale(scale.side, scale.area.size(), s, language);
        QPainter painter(&image);
        DrawScale(painter, image.rect(), geometry,
                  ScaleStyle{system.buttonFace, QPen(system.buttonShadow, 1), Qt::black,
                             PixelFont(geometry.fontFace, geometry.fontPixels)});
        painter.end();
        // Each scale is copied into the whole image at its area's top-left corner.
        Present(scale.buffer, CurveBuffer::Whole, scale.area.topLeft(), image.rect());
    }
}

// Fills channels_ and pens_ in the order of the shown channels and returns how many there are;
// both drawing calls pass the count along with the arrays.
int CurveCanvas::CollectChannels(int lineWidth) {
    const CurveDisplaySettings& s = DisplaySettings();
    int count = 0;
    for (int c : recording_->ShownChannels()) {
        channels_[size_t(count)] = ChannelCurve(*recording_, s, c);
        pens_[size_t(count)] = CurvePen(ColourOf(s.channelColour[c]), lineWidth);
        ++count;
    }
    return count;
}

void CurveCanvas::DrawOverviewImage() {
    QImage& image = Image(CurveBuffer::OverviewImage);
    if (image.isNull()) return;
    image.fill(kOverviewFill);
    QPainter painter(&image);
    lastOverview_ = DrawOverview(painter, image.rect(), *recording_, channels_.data(), CollectChannels(1),
                                 QPen(kOverviewPen, 1), scratch_, EnvelopeForDrawing());
}

void CurveCanvas::DrawMarker(bool highlighted) {
    QImage& band = Image(CurveBuffer::Band);
    if (!laidOut_ || band.isNull()) return;
    // The band is restored from the overview image each time, which erases the old marker without
    // drawing the overview again.
    Present(CurveBuffer::OverviewImage, CurveBuffer::Band, QPoint(0, 0), band.rect());
    QPainter painter(&band);
    // Without samples there is nothing the marker could stand for.
    if (recording_ && recording_->history.HasSamples())
        DrawViewMarker(painter, MarkerRect(view_.markerLeft, view_.markerRight, band.height()),
                       highlighted ? kHighlightedMarkerColour : kMarkerColour);
    painter.end();
    Present(CurveBuffer::Band, CurveBuffer::Whole, areas_.band.topLeft(), band.rect());
    Presented(areas_.band);
}

void CurveCanvas::PlotView(int step) {
    QImage& image = Image(CurveBuffer::PlotImage);
    if (!laidOut_ || !recording_ || image.isNull()) return;
    const CurveDisplaySettings& s = DisplaySettings();
    const int h = image.height();
    const ValueBand band = ValueBand::OnScreen(h);
    const ColumnMapping mapping = PlotMapping();
    QPainter painter(&image);
    painter.fillRect(image.rect(), ColourOf(s.backgroundColour));
    const QPen gridPen = GridPen(ColourOf(s.gridColour), s.gridLineStyle);
    if (s.showGrid) DrawValueGrid(painter, image.rect(), DivisionRows(band, s.valueGridCount), gridPen);
    DrawTimeAxis(painter, image.rect(), band, ScreenTimeColumns(image.width(), s.timeGridCount), mapping,
                 recording_->history,
                 TimeAxisStyle{gridPen, QPen(ColourOf(s.gridColour), 1), TimeAxisRows::OnScreen(h),
                               kScreenTimeLabelHalfWidth, PixelFont(QStringLiteral("simsun"), kScreenTimeFontPixels),
                               ComplementOf(s.backgroundColour), true});
    // Over the time axis and under the curves.
    DrawTimeLabels(painter, image.rect(), band, view_, mapping, *recording_, RecordingLabels(*recording_),
                   recording_->ShownChannels(), s, ScreenTimeLabelStyle(s, h));
    // The line width is held to 1 to 5 pixels: a setting of 8 draws at 5, and 0 draws at 1.
    const int count = CollectChannels(std::clamp(s.lineWidth, 1, 5));
    lastPlot_ = DrawCurves(painter, image.rect(), band, mapping, step, *recording_, channels_.data(), pens_.data(),
                           count, scratch_, EnvelopeForDrawing());
    painter.end();
    // The plot buffer now holds the bare plot, so no overlay is left, and the next DrawCursor
    // presents the whole plot.
    Present(CurveBuffer::PlotImage, CurveBuffer::Plot, QPoint(0, 0), image.rect());
    overlay_ = Overlay();
    plotFresh_ = true;
}

void CurveCanvas::DrawCursor(const QPoint* point) {
    QImage& plot = Image(CurveBuffer::Plot);
    if (!laidOut_ || !recording_ || plot.isNull()) return;
    // Erase what was drawn over the plot image: only those parts of the plot buffer differ from it.
    const Overlay erased = overlay_;
    // These rectangles are kept in erased so that, when the plot is not fresh, they are presented
    // as well and the screen loses the old drawing.
    for (const QRect& part : erased) Present(CurveBuffer::PlotImage, CurveBuffer::Plot, QPoint(0, 0), part);
    overlay_ = Overlay();
    const int lineBottom = TimeAxisRows::OnScreen(plot.height()).tickBottom;
    // The measuring cursors over the cursor line (a dragged one keeps its colour), the readout
    // over both.
    QPainter painter(&plot);
    const bool withCursor = point && cursorEnabled;
    // The point is in client coordinates: x is held to the plot's right edge, and at is relative
    // to the plot.
    const int x = withCursor ? std::min(point->x(), areas_.plot.left() + areas_.plot.width()) : 0;
    const QPoint at = withCursor ? QPoint(x - areas_.plot.left(), point->y() - areas_.plot.top()) : QPoint();
    if (withCursor) {
        painter.setPen(QPen(ComplementOf(DisplaySettings().backgroundColour), 1));
        DrawLineTo(painter, QPoint(at.x(), 0), QPoint(at.x(), lineBottom));
        // A one-pixel-wide strip down to the tick bottom, held at height 0 or more.
        overlay_.Add(QRect(at.x(), 0, 1, std::max(lineBottom, 0)));
    }
    if (measuringShown_) DrawMeasuringCursors(painter, lineBottom);
    if (withCursor) DrawReadoutAt(painter, at);
    painter.end();
    auto present = [this](const QRect& part) {
        Present(CurveBuffer::Plot, CurveBuffer::Whole, areas_.plot.topLeft(), part);
        Presented(part.translated(areas_.plot.topLeft()) & areas_.plot);
    };
    // Otherwise only the erased and the newly drawn rectangles reach the whole image; both are
    // needed, the first to remove the old cursor and the second to show the new one.
    if (plotFresh_) {
        present(plot.rect());
    } else {
        for (const QRect& part : erased) present(part);
        for (const QRect& part : overlay_) present(part);
    }
    plotFresh_ = false;
}

void CurveCanvas::DrawReadoutAt(QPainter& painter, QPoint at) {
    // Set to 0 first, so every early return leaves no cursor time.
    cursorTime = 0;
    const QSize size = areas_.plot.size();
    // No readout is drawn over the time-label rows.
    if (OverTimeLabels(at.y(), size.height())) return;
    const ShownChannelList shown = recording_->ShownChannels();
    lastReadout_ = PlaceReadout(at, shown.count, size, *readoutFlip);
    cursorTime = recording_->history.TimeOfSample(PlotMapping().SampleAt(at.x()));
    // A time of 0 is taken as no sample under the cursor.
    if (cursorTime == 0) return;
    const CurveDisplaySettings& s = DisplaySettings();
    // Entries are numbered only when the readout has more than one column.
    const bool numbered = lastReadout_.columns > 1;
    const SamplePlace place = PlaceAtTime(*recording_, cursorTime);
    int k = 0;
    for (int c : shown) {
        entries_[size_t(k)] = ReadoutEntryAt(*recording_, s, c, place, numbered, secondScaleShown_);
        entryColours_[size_t(k)] = ColourOf(s.channelColour[c]);
        ++k;
    }
    DrawReadout(painter, QPoint(0, 0), lastReadout_, cursorTime, entries_.data(), entryColours_.data(), k,
                ReadoutStyle{PixelFont(QStringLiteral("simsun"), kReadoutFontPixels), CurveSystemColours().buttonShadow});
    overlay_.Add(lastReadout_.box);
}

// ---- Measuring cursors --------------------------------------------------------------------------

namespace {

const QColor kCursorAColour(255, 128, 0);
const QColor kCursorBColour(0, 176, 255);

}  // namespace

void CurveCanvas::MeasuringChanged() {
    if (measuringChanged) measuringChanged();
}

void CurveCanvas::ShowMeasuringCursors(bool shown) {
    // The cursors can be shown only with a recording.
    measuringShown_ = shown && recording_;
    if (measuringShown_) {
        const ColumnMapping mapping = PlotMapping();
        for (int i = 0; i < kMeasuringCursors; ++i) {
            // The cursors start evenly spaced: two cursors over a 600-pixel plot start at columns
            // 200 and 400, and each is turned into the time of its sample.
            const int x = mapping.width * (i + 1) / (kMeasuringCursors + 1);
            measuringTimes_[size_t(i)] = recording_->history.TimeOfSample(mapping.SampleAt(MeasuringCursorDragColumn(x, mapping.width)));
        }
    }
    MeasuringChanged();
}

void CurveCanvas::SetMeasuringCursorTime(int i, int64_t t) {
    // An index out of range is ignored.
    if (i < 0 || i >= kMeasuringCursors) return;
    measuringTimes_[size_t(i)] = t;
    MeasuringChanged();
}

int CurveCanvas::MeasuringCursorColumn(int i) const {
    // -1 means the cursor is not drawn, and DrawMeasuringCursors skips it.
    if (!measuringShown_ || !recording_ || !laidOut_ || i < 0 || i >= kMeasuringCursors) return -1;
    return LabelColumn(recording_->history, PlotMapping(), measuringTimes_[size_t(i)]);
}

void CurveCanvas::MoveMeasuringCursor(int i, int plotX) {
    if (!measuringShown_ || !recording_ || i < 0 || i >= kMeasuringCursors) return;
    const ColumnMapping mapping = PlotMapping();
    const int64_t t = recording_->history.TimeOfSample(mapping.SampleAt(MeasuringCursorDragColumn(plotX, mapping.width)));
    // A column without a sample (time 0), or one that gives the same time, changes nothing and
    // sends no notification.
    if (t == 0 || t == measuringTimes_[size_t(i)]) return;
    SetMeasuringCursorTime(i, t);
}

bool CurveCanvas::IsCursorA(int i) const {
    // Whichever cursor is earlier is A, so the letters swap when one is dragged past the other;
    // with equal times cursor 0 is A.
    const int other = 1 - i;
    return measuringTimes_[size_t(i)] < measuringTimes_[size_t(other)] ||
           (measuringTimes_[size_t(i)] == measuringTimes_[size_t(other)] && i == 0);
}

void CurveCanvas::DrawMeasuringCursors(QPainter& painter, int lineBottom) {
    painter.setFont(PixelFont(QStringLiteral("simsun"), kScreenTimeFontPixels));
    for (int i = 0; i < kMeasuringCursors; ++i) {
        const int x = MeasuringCursorColumn(i);
        if (x < 0) continue;
        const bool a = IsCursorA(i);
        const QColor colour = a ? kCursorAColour : kCursorBColour;
        painter.setPen(QPen(colour, 1));
        DrawLineTo(painter, QPoint(x, 0), QPoint(x, lineBottom));
        const QRect flag = MeasuringCursorFlag(x);
        painter.fillRect(flag, colour);
        painter.setPen(Qt::black);
        painter.drawText(flag, Qt::AlignCenter, a ? QStringLiteral("A") : QStringLiteral("B"));
        // The line and its flag together are erased on the next DrawCursor.
        overlay_.Add(QRect(x, 0, 1, std::max(lineBottom, 0)) | flag);
    }
}

// ---- View window --------------------------------------------------------------------------------

void CurveCanvas::SetViewFractions(float start, float end) {
    // The view setters only change the window, and the caller redraws; Pan, MoveMarker and Zoom
    // redraw themselves.
    if (recording_) view_.SetFractions(recording_->history, start, end, BandWidth());
}

void CurveCanvas::SetViewMarker(float left, float right) {
    if (recording_) view_.SetMarker(recording_->history, left, right, BandWidth());
}

void CurveCanvas::SetViewTimes(int64_t t1, int64_t t2) {
    if (recording_) view_.SetTimes(recording_->history, t1, t2, BandWidth());
}

void CurveCanvas::Pan(float delta) {
    if (!recording_) return;
    view_.Pan(recording_->history, delta, BandWidth());
    RedrawView(5);
}

void CurveCanvas::MoveMarker(float x, bool jump) {
    if (!recording_) return;
    view_.MoveMarker(recording_->history, x, jump, BandWidth());
    RedrawView(10);
}

void CurveCanvas::Zoom(float f) {
    if (!recording_) return;
    view_.Zoom(recording_->history, f, BandWidth());
    RedrawView(1);
}

}  // namespace qrb
