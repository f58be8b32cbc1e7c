#pragma once
// SIGTERM and SIGINT (a logout, a kill, Ctrl+C in the terminal) close the program the way
// File > Quit does, so the preferences are saved. The signal handler only writes a byte to a
// socket pair; the main thread reads it through a socket notifier and calls the action there.

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace pallow {

class QuitSignals final : public QObject {
  public:
    // Installs the handlers for SIGTERM and SIGINT; `quit` runs on the main thread once per
    // signal. One instance at a time; the old handlers come back when it goes.
    explicit QuitSignals(std::function<void()> quit);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

  private:
    void Read();

    std::function<void()> quit_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace pallow
