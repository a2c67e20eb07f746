#pragma once

#include "CentredDialog.h"
#include "ColumnMapping.h"
#include "OrderImport.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTableWidget;

namespace jianjie::data {
class DataModule;
}

namespace jianjie::exchange::ui {

// "导入集铺订单数据文件": the order files of a folder, the fields of the record table beside the
// columns of the chosen file with the number of the field each column fills, a preview of
// the rows, and a check of every row before anything is stored.
class ImportWindow : public platform::CentredDialog
{
    Q_OBJECT

public:
    // `chosenFile` is the file picked in the file dialog; the other .csv files of its folder
    // are offered beside it.
    ImportWindow(data::DataModule &module, const QString &chosenFile, QWidget *parent = nullptr);

    // Fills the boxes from the file chosen in the list.
    void loadChosenFile();
    // "导入数据": the check, the question, then the import.
    void importRows();
    // Rows stored by the imports this window ran.
    int storedRows() const { return m_storedRows; }

private:
    void buildControls();
    void showTargets();
    void showMapping();
    void showPreview();
    bool takeTypedNumbers();
    std::optional<DryRunOptions> checkOptions();
    void showSummary(const DryRunSummary &summary);
    void setStatus(const QString &text);

    data::DataModule &m_module;
    OrderImport m_import;
    QString m_folder;
    QString m_path;
    ColumnMapping m_mapping;
    int m_rowCount = 0;
    int m_storedRows = 0;

    QListWidget *m_files = nullptr;
    QLineEdit *m_rowCountEdit = nullptr;
    QTableWidget *m_targets = nullptr;
    QTableWidget *m_columns = nullptr;
    QTableWidget *m_preview = nullptr;
    QLabel *m_previewCaption = nullptr;
    QComboBox *m_orderColumn = nullptr;
    QCheckBox *m_skipDuplicates = nullptr;
    QPlainTextEdit *m_summary = nullptr;
    QLabel *m_hint = nullptr;
    QLabel *m_progress = nullptr;
};

} // namespace jianjie::exchange::ui
