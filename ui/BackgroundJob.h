#pragma once
// Long work on a thread of its own, shown in a progress bar. The work counts what it has done
// (done of total) and looks at `cancel` between steps; a timer on the UI thread reads the counts
// into the bar, and once the thread has stopped the job joins it and reports the end, also on the
// UI thread. The work never touches a widget. Work that throws (out of memory, a file system
// error) ends the job, not the program: the end is reported as usual, with Failed() set.
#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <thread>

class QProgressBar;
class QString;
class QWidget;

namespace qrb {

class BackgroundJob : public QObject {
public:
    // What the work and the window share.
    struct Counts {
        std::atomic<uint64_t> done{0};
        std::atomic<uint64_t> total{0};  // 0 while not known
        std::atomic<bool> busy{false};   // no more counts to show: the bar runs busy
        std::atomic<bool> cancel{false};
    };
    using Work = std::function<void(Counts& counts)>;

    // The bar shows thousandths of the total.
    static constexpr int kBarSteps = 1000;

    explicit BackgroundJob(QProgressBar* bar, QObject* parent = nullptr);
    // Cancels work still running and waits for its thread.
    ~BackgroundJob() override;

    // Runs `work` on its own thread; `ended` runs on the UI thread once the thread has stopped.
    // `busy` (optional) runs on the UI thread when the work first says it is busy.
    void Start(Work work, std::function<void()> ended, std::function<void()> busy = {});
    // Asks the work to stop; it ends as usual.
    void Cancel() { counts_.cancel = true; }
    // Cancels and waits for the thread; `ended` is not called then.
    void Stop();
    bool Running() const { return thread_.joinable(); }
    // Whether the last work ended by throwing, and what it threw in the interface language ("out
    // of memory", or the exception's own words); read once the end was reported.
    bool Failed() const { return failure_ != nullptr; }
    QString FailureText() const;

private:
    void Poll();

    QProgressBar* bar_;
    QTimer poll_;
    Counts counts_;
    std::atomic<bool> finished_{false};
    bool busyShown_ = false;
    std::function<void()> ended_;
    std::function<void()> busy_;
    std::exception_ptr failure_;  // written by the thread before it finishes
    std::thread thread_;
};

// Runs `work` on its own thread behind a modal progress dialog (the text `label`, a button
// `cancel`, captioned with the application name) and returns once the work has stopped: when it
// has ended, or after a cancel (the work is told to stop and waited for). Answers what went
// wrong when the work ended by an exception.
std::optional<QString> RunWithProgressDialog(QWidget* parent, const QString& label, const QString& cancel,
                                             BackgroundJob::Work work);

}  // namespace qrb
