/*
 * Builds a recording window's pages as empty, background-filled CRecordingPage widgets whose
 * object names are "page" followed by their dialog id.
 */
#include "RecordingPage.h"

#include "ResourceIds.h"

namespace qrb {

namespace {

CRecordingPage* EmptyPage(QWidget* parent, int dialogId) {
    auto* page = new CRecordingPage(parent);
    page->setObjectName(QStringLiteral("page%1").arg(dialogId));
    page->setAutoFillBackground(true);
    return page;
}

}  // namespace

CRecordingPage* CreateCurvePage(QWidget* parent) { return EmptyPage(parent, resource::CurvePageDialog); }

}  // namespace qrb
