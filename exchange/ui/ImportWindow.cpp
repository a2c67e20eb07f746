/*
 * Drives one import from the user's side. It lists the folder's .csv files and reads the chosen
 * one for its row count, headers and a preview, then fills a column-to-field mapping the user can
 * retype. importRows takes the typed numbers, checks rights and options, runs OrderImport::dryRun,
 * asks for confirmation and then runs OrderImport::run, each pass under its own RowProgress
 * dialog. m_path is set only by a successful loadChosenFile, and importRows will not start without
 * it. m_storedRows adds up every run.
 */
#include "ImportWindow.h"

#include "BusyCursor.h"
#include "DataModule.h"
#include "ImportReportText.h"
#include "MappingMemory.h"
#include "OrderFileReader.h"
#include "OrderSheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace jianjie::exchange::ui {

namespace {

// Only this many rows go into the preview grid; every row is still counted.
constexpr int previewRows = 100;

QTableWidget *table(const QString &name, const QStringList &headers)
{
    auto *widget = new QTableWidget(0, int(headers.size()));
    widget->setObjectName(name);
    widget->setHorizontalHeaderLabels(headers);
    widget->verticalHeader()->hide();
    widget->horizontalHeader()->setStretchLastSection(true);
    widget->setSelectionMode(QAbstractItemView::SingleSelection);
    return widget;
}

QTableWidgetItem *readOnly(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// The progress dialog of one pass over the file; Cancel is taken between rows.
class RowProgress
{
public:
    // The maximum is at least 1 because a 0..0 range makes QProgressDialog a busy indicator; the
    // dialog appears only if the pass lasts longer than 300 ms.
    RowProgress(QWidget *parent, const QString &title, int rows)
        : m_dialog(title, u"取消"_s, 0, std::max(rows, 1), parent)
    {
        m_dialog.setWindowTitle(u"导入集铺订单数据文件"_s);
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(300);
        m_dialog.setValue(0);
    }

    // Both handlers capture this, so the RowProgress must outlive the OrderImport call that uses
    // them; label needs a %1 for the row count.
    OrderImport::Progress handlers(const QString &label)
    {
        return {[this, label](int done) {
                    // Clamped because the reported count can pass the row count that
                    // loadChosenFile estimated.
                    m_dialog.setValue(std::min(done, m_dialog.maximum()));
                    m_dialog.setLabelText(label.arg(done));
                    // Since the pass runs on the UI thread, processEvents is what repaints the
                    // dialog and lets a click on Cancel register.
                    QApplication::processEvents();
                },
                [this] {
                    QApplication::processEvents();
                    return m_dialog.wasCanceled();
                }};
    }

private:
    QProgressDialog m_dialog;
};

} // namespace

ImportWindow::ImportWindow(data::DataModule &module, const QString &chosenFile, QWidget *parent)
    : platform::CentredDialog(parent)
    , m_module(module)
    , m_import(module)
    , m_folder(QFileInfo(chosenFile).absolutePath())
{
    setObjectName(u"Tindata_access"_s);
    setWindowTitle(u"导入集铺订单数据文件"_s);
    buildControls();

    const QDir folder(m_folder);
    // Files are sorted by name, ignoring case, and MatchFixedString finds the chosen file without
    // regard to case. If the file is not found, the first one is taken; an empty folder leaves no
    // current item, and loadChosenFile then returns at once.
    const QStringList files = folder.entryList({u"*.csv"_s}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    m_files->addItems(files);
    const auto chosen = m_files->findItems(QFileInfo(chosenFile).fileName(), Qt::MatchFixedString);
    m_files->setCurrentItem(chosen.isEmpty() ? m_files->item(0) : chosen.constFirst());
    connect(m_files, &QListWidget::itemClicked, this, &ImportWindow::loadChosenFile);

    try {
        // On failure the window still opens, with an empty target list and a status line.
        m_import.loadTargets();
    } catch (const std::exception &) {
        setStatus(u"读取数据表字段失败！"_s);
    }
    showTargets();
}

void ImportWindow::buildControls()
{
    resize(900, 640);
    m_files = new QListWidget;
    m_files->setObjectName(u"ListBox1"_s);
    m_rowCountEdit = new QLineEdit(u"0"_s);
    m_rowCountEdit->setObjectName(u"Edit1"_s);
    m_rowCountEdit->setReadOnly(true);
    m_targets = table(u"targetList"_s, {u"序号"_s, u"项目名称"_s});
    m_targets->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_columns = table(u"columnList"_s, {u"对应号"_s, u"项目名称"_s});
    m_preview = table(u"DBGrid1"_s, {});
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->setEnabled(false);
    m_previewCaption = new QLabel(u"即将导入的数据文件"_s);
    m_previewCaption->setEnabled(false);
    m_orderColumn = new QComboBox;
    m_orderColumn->setObjectName(u"orderColumn"_s);
    m_skipDuplicates = new QCheckBox(u"跳过重复的订单"_s);
    m_skipDuplicates->setObjectName(u"skipDuplicates"_s);
    m_skipDuplicates->setChecked(true);
    m_summary = new QPlainTextEdit;
    m_summary->setObjectName(u"checkReport"_s);
    m_summary->setReadOnly(true);
    m_hint = new QLabel(u"提示：选择数据表后，软件自动填写对应号，如有遗漏，请手工对应！！！"_s);
    m_hint->setStyleSheet(u"color: red"_s);
    m_progress = new QLabel;
    m_progress->setObjectName(u"progressPanel"_s);

    auto *importButton = new QPushButton(u"导入数据"_s);
    importButton->setObjectName(u"Button3"_s);
    auto *backButton = new QPushButton(u"返回"_s);
    backButton->setObjectName(u"Button2"_s);
    connect(importButton, &QPushButton::clicked, this, &ImportWindow::importRows);
    connect(backButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *fileBox = new QGroupBox(u"选择数据表"_s);
    auto *fileLayout = new QVBoxLayout(fileBox);
    fileLayout->addWidget(m_files);
    auto *countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(u"记录数"_s));
    countRow->addWidget(m_rowCountEdit);
    fileLayout->addLayout(countRow);
    auto *orderRow = new QHBoxLayout;
    orderRow->addWidget(new QLabel(u"订单号列"_s));
    orderRow->addWidget(m_orderColumn, 1);
    fileLayout->addLayout(orderRow);
    fileLayout->addWidget(m_skipDuplicates);

    auto *targetBox = new QGroupBox(u"数据库标准项目"_s);
    (new QVBoxLayout(targetBox))->addWidget(m_targets);
    auto *columnBox = new QGroupBox(u"导入数据项目"_s);
    (new QVBoxLayout(columnBox))->addWidget(m_columns);

    auto *lists = new QHBoxLayout;
    lists->addWidget(fileBox, 2);
    lists->addWidget(targetBox, 3);
    lists->addWidget(columnBox, 3);
    lists->addWidget(m_summary, 3);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_hint, 1);
    buttons->addWidget(importButton);
    buttons->addWidget(backButton);

    auto *status = new QHBoxLayout;
    status->addWidget(new QLabel(u"提示"_s));
    status->addWidget(m_progress, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists, 3);
    layout->addWidget(m_previewCaption);
    layout->addWidget(m_preview, 2);
    layout->addLayout(buttons);
    layout->addLayout(status);
}

void ImportWindow::setStatus(const QString &text) { m_progress->setText(text); }

void ImportWindow::showTargets()
{
    const QStringList targets = m_import.targetNames();
    m_targets->setRowCount(int(targets.size()));
    for (int i = 0; i < targets.size(); ++i) {
        m_targets->setItem(i, 0, readOnly(QString::number(i + 1)));
        m_targets->setItem(i, 1, readOnly(targets.at(i)));
    }
}

void ImportWindow::loadChosenFile()
{
    const QListWidgetItem *item = m_files->currentItem();
    if (!item)
        return;
    const platform::BusyCursor busy;
    m_path = QDir(m_folder).filePath(item->text());
    m_rowCount = 0;
    QStringList headers;
    QList<QStringList> shown;
    OrderFileReader reader;
    // m_rowCount restarts at 0 and is rebuilt by this callback, which also keeps the first
    // previewRows rows.
    OrderSheet sheet([&headers](const QStringList &names, int) { headers = names; },
                     [&](const SheetRow &row) {
                         if (++m_rowCount <= previewRows)
                             shown << row.cells;
                         return true;
                     });
    const ImportError error = sheet.read(m_path, reader);
    // On a read error the path and mapping are cleared, so importRows refuses to run rather than
    // use a half-read file; the previous preview stays on screen.
    if (error) {
        m_path.clear();
        m_mapping = {};
        showMapping();
        m_module.showMessage(error.message());
        return;
    }
    m_rowCountEdit->setText(QString::number(m_rowCount));
    // The proposed field numbers come from the target names, which is why loadTargets must already
    // have run.
    m_mapping = MappingMemory::initial(headers, m_import.targetNames());
    showMapping();

    m_preview->clear();
    m_preview->setColumnCount(int(headers.size()));
    m_preview->setHorizontalHeaderLabels(headers);
    m_preview->setRowCount(int(shown.size()));
    for (int row = 0; row < shown.size(); ++row)
        for (int column = 0; column < shown.at(row).size(); ++column)
            m_preview->setItem(row, column, readOnly(shown.at(row).at(column)));
    m_preview->setEnabled(true);
    m_previewCaption->setEnabled(true);

    m_orderColumn->clear();
    // Entry 0 means no duplicate check, so a combo index is the header index plus 1: a guess of 2
    // selects entry 3, and checkOptions subtracts the 1 again.
    m_orderColumn->addItem(u"（不检查重复）"_s);
    m_orderColumn->addItems(headers);
    m_orderColumn->setCurrentIndex(ImportReportText::guessOrderColumn(headers) + 1);
    m_summary->clear();
    setStatus(u"共%1条数据"_s.arg(m_rowCount));
}

void ImportWindow::showMapping()
{
    m_columns->setRowCount(m_mapping.columnCount());
    for (int column = 0; column < m_mapping.columnCount(); ++column) {
        auto *box = new QLineEdit(QString::number(m_mapping.number(column)));
        box->setObjectName(u"mapping%1"_s.arg(column + 1));
        // Each field number is typed into a line edit of at most three characters, which serves as
        // the cell widget of column 0.
        box->setMaxLength(3);
        m_columns->setCellWidget(column, 0, box);
        m_columns->setItem(column, 1, readOnly(m_mapping.headers().at(column)));
    }
}

bool ImportWindow::takeTypedNumbers()
{
    QStringList typed;
    for (int column = 0; column < m_mapping.columnCount(); ++column)
        typed << static_cast<QLineEdit *>(m_columns->cellWidget(column, 0))->text();
    const ImportError error = m_mapping.setTypedNumbers(typed);
    if (error) {
        m_module.showMessage(error.message());
        return false;
    }
    return true;
}

std::optional<DryRunOptions> ImportWindow::checkOptions()
{
    DryRunOptions options;
    // Entry 0 becomes -1, meaning no order column and no table query.
    options.orderColumn = m_orderColumn->currentIndex() - 1;
    options.skipDuplicates = m_skipDuplicates->isChecked();
    if (options.orderColumn >= 0) {
        // The table is read in the field the order column maps to; an unmapped column gives an
        // empty name, and ordersInTable then returns an empty set.
        const QString field = m_mapping.targetOf(options.orderColumn);
        try {
            options.ordersInTable = m_import.ordersInTable(field);
        } catch (const std::exception &) {
            m_module.showMessage(u"读取数据表中的订单号失败！"_s);
            return std::nullopt;
        }
    }
    return options;
}

void ImportWindow::showSummary(const DryRunSummary &summary)
{
    m_summary->setPlainText(ImportReportText::checkLines(summary).join(u'\n'));
}

void ImportWindow::importRows()
{
    if (m_path.isEmpty()) {
        m_module.showMessage(u"请先选择表文件！"_s);
        return;
    }
    // The typed numbers are taken before the empty-mapping test, so that test sees what the user
    // typed rather than the first proposal.
    if (!takeTypedNumbers())
        return;
    if (m_mapping.isEmpty()) {
        m_module.showMessage(
            u"导入数据项目没有填写对应号码！\r在对应号中填入左边的数据库标准项目中的项目名称前面的序号"_s);
        return;
    }
    const QString missing = m_import.missingRight();
    if (!missing.isEmpty()) {
        m_module.showMessage(ImportReportText::missingRight(missing));
        return;
    }
    const std::optional<DryRunOptions> options = checkOptions();
    if (!options)
        return;

    DryRunSummary summary;
    {
        RowProgress progress(this, u"正在检查数据……"_s, m_rowCount);
        ImportError error;
        summary = m_import.dryRun(m_path, m_mapping, *options, progress.handlers(u"已经检查数据：%1条"_s), &error);
        // A cancelled check tells the user nothing was stored; any other read error shows its own
        // message.
        if (error) {
            m_module.showMessage(error.kind == ImportError::Kind::Cancelled ? u"导入已取消，没有保存任何数据。"_s
                                                                             : error.message());
            return;
        }
    }
    showSummary(summary);
    if (summary.toStore == 0) {
        m_module.showMessage(u"没有可以导入的数据！"_s);
        return;
    }
    // The run starts only if the check found rows to store and the user confirms the question
    // built from that summary.
    if (!m_module.confirm(ImportReportText::question(summary)))
        return;

    OrderImport::Report report;
    {
        RowProgress progress(this, u"正在导入数据……"_s, m_rowCount);
        report = m_import.run(m_path, m_mapping, *options, progress.handlers(u"已经完成导入数据：%1条"_s));
    }
    // Counted even after a cancel or failure, since batches sent before it stay stored.
    m_storedRows += report.stored;
    QString error;
    // The mapping is remembered after every run, whatever it stored; a failed save replaces the
    // count in the status line.
    if (!MappingMemory::remember(m_mapping, &error))
        setStatus(u"对应号没有保存：%1"_s.arg(error));
    else
        setStatus(u"已经完成导入数据：%1条"_s.arg(report.stored));
    m_module.showMessage(ImportReportText::resultLines(report).join(u'\r'));
}

} // namespace jianjie::exchange::ui
