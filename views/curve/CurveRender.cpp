/*
 * Sets a curve canvas up for one recording and its settings at a client size, then draws it. The
 * order matters: settings and recording first, then the whole recording's times, layout and a full
 * redraw; only then is the view narrowed to an optional window. RenderCurvePicture runs this on a
 * canvas of its own and returns its picture.
 */
#include "views/curve/CurveRender.h"

#include "model/Recording.h"
#include "ui/AppSettings.h"
#include "views/curve/CurveCanvas.h"

namespace qrb {

void PrepareCurveCanvas(CurveCanvas& canvas, const Recording& recording, const AppSettings& settings, QSize client,
                        std::optional<int64_t> from, std::optional<int64_t> to) {
    const HistoryStore& store = recording.history;
    // Without a window to redraw later, the envelope's summary is made before the first drawing.
    if (settings.curveEnvelope) recording.summary.BuildNow();
    canvas.SetSettings(&settings);
    canvas.SetRecording(&recording);
    // The page's initialisation, then the first paint.
    canvas.SetViewTimes(store.FirstTime(), store.LastTime());
    canvas.Layout(client);
    canvas.FullRedraw();
    if (from || to) {
        // A missing bound falls back to the recording's first or last time, so a lone `from` runs
        // to the end.
        int64_t start = from.value_or(store.FirstTime()), end = to.value_or(store.LastTime());
        // The view changes only when HoldQueryToRecording accepts the pair; otherwise the whole
        // recording drawn above stays.
        if (HoldQueryToRecording(store, start, end)) {
            canvas.SetViewTimes(start, end);
            canvas.RedrawView(1);
        }
    }
}

QImage RenderCurvePicture(const Recording& recording, const AppSettings& settings, QSize client,
                          std::optional<int64_t> from, std::optional<int64_t> to) {
    CurveCanvas canvas;
    PrepareCurveCanvas(canvas, recording, settings, client, from, to);
    return canvas.Picture();
}

}  // namespace qrb
