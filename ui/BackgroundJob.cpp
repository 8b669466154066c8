/*
 * Runs work on a std::thread while a QTimer on the job's thread reads the shared atomic counts
 * into the bar every 50 ms. When the thread sets finished_, Poll joins it and calls `ended` once.
 * Start first stops any earlier work and resets the shared state; Stop joins the thread without
 * reporting. RunWithProgressDialog wraps a job in a modal QProgressDialog.
 */
#include "ui/BackgroundJob.h"

#include <QProgressBar>
#include <QProgressDialog>
#include <algorithm>
#include <new>
#include <utility>

#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace qrb {

namespace {

constexpr int kPollMilliseconds = 50;

}  // namespace

BackgroundJob::BackgroundJob(QProgressBar* bar, QObject* parent) : QObject(parent), bar_(bar) {
    connect(&poll_, &QTimer::timeout, this, &BackgroundJob::Poll);
}

BackgroundJob::~BackgroundJob() { Stop(); }

void BackgroundJob::Start(Work work, std::function<void()> ended, std::function<void()> busy) {
    // The old thread is joined before the counts and failure_ it shares are reset.
    Stop();
    counts_.done = 0;
    counts_.total = 0;
    counts_.busy = false;
    counts_.cancel = false;
    finished_ = false;
    busyShown_ = false;
    failure_ = nullptr;
    ended_ = std::move(ended);
    busy_ = std::move(busy);
    thread_ = std::thread([this, work = std::move(work)] {
        try {
            work(counts_);
        } catch (...) {
            failure_ = std::current_exception();
        }
        // Set after failure_, so once Poll sees the end, the exception is there.
        finished_ = true;
    });
    poll_.start(kPollMilliseconds);
}

void BackgroundJob::Stop() {
    poll_.stop();
    counts_.cancel = true;
    if (thread_.joinable()) thread_.join();
}

QString BackgroundJob::FailureText() const {
    if (!failure_) return QString();
    try {
        std::rethrow_exception(failure_);
    } catch (const std::bad_alloc&) {
        return LoadText(text::OutOfMemory);
    } catch (const std::exception& error) {
        return FormatText(LoadText(text::UnexpectedError), {QString::fromLocal8Bit(error.what())});
    } catch (...) {
        return FormatText(LoadText(text::UnexpectedError), {QStringLiteral("?")});
    }
}

void BackgroundJob::Poll() {
    if (counts_.busy && !busyShown_) {
        busyShown_ = true;
        if (bar_) bar_->setRange(0, 0);
        if (busy_) busy_();
    } else if (const uint64_t total = counts_.total; total && !busyShown_ && bar_) {
        bar_->setRange(0, kBarSteps);
        // done is capped at total: 250 done of 1000 gives 250 × 1000 / 1000 = 250 steps.
        bar_->setValue(int(std::min<uint64_t>(counts_.done, total) * kBarSteps / total));
    }
    if (!finished_) return;
    poll_.stop();
    thread_.join();
    // ended_ is emptied before it runs, so it runs only once.
    if (ended_) std::exchange(ended_, {})();
}

std::optional<QString> RunWithProgressDialog(QWidget* parent, const QString& label, const QString& cancel,
                                             BackgroundJob::Work work) {
    QProgressDialog progress(label, cancel, 0, BackgroundJob::kBarSteps, parent);
    progress.setWindowTitle(LoadText(text::ApplicationName));
    // Reaching the maximum neither closes nor resets the dialog; only `ended` closes it.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    BackgroundJob job(progress.findChild<QProgressBar*>());
    QObject::connect(&progress, &QProgressDialog::canceled, &job, [&job] { job.Cancel(); });
    job.Start(std::move(work), [&progress] { progress.done(QDialog::Accepted); });
    progress.exec();
    // Closed before the work ended: it stops, and is waited for.
    job.Stop();
    if (job.Failed()) return job.FailureText();
    return std::nullopt;
}

}  // namespace qrb
