#pragma once

#include <QString>

#include <QDialog>
#include <atomic>
#include <memory>
#include <optional>
#include <stop_token>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ui {

// What a step of an import running on a worker thread (reading the file, then writing it)
// shares with its window: the worker sets `percent` as it goes, `cancelled` or `error` once,
// then `ended`; the window reads them only once it has ended, `percent` meanwhile.
struct ImportShared {
    std::atomic<int> percent{0};
    bool cancelled = false; // stopped before its write: nothing was written
    std::optional<QString> error;
    std::atomic<bool> ended{false};
};

// A small frameless card in the look of the other dialogs, over the window while its import
// runs: a progress bar and Cancel. Cancel, Escape and closing it ask the import to stop; the
// card stays, saying so, until the worker has ended. It ends accepted when the step finished
// (well or with an error) and rejected when it stopped before writing anything.
class ImportProgressDialog : public QDialog {
    Q_OBJECT
public:
    // `stop` asks the worker of `shared` to stop; `status` says what it does.
    ImportProgressDialog(QWidget* parent, std::shared_ptr<const ImportShared> shared, std::stop_source stop,
                         const QString& status);

    void reject() override;

private:
    // Shows the worker's progress, and ends the card once the worker has ended.
    void _poll();

    std::shared_ptr<const ImportShared> _shared;
    std::stop_source _stop;
    QLabel* _status;
    QProgressBar* _bar;
    QPushButton* _cancel;
};

} // namespace ui
