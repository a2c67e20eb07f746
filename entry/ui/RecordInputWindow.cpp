/*
 * The record input dialog over the module's khzl dataset. The constructor lays out the search bar,
 * navigator, page buttons, a scroll box holding the query panel and the EditRows, the four
 * classification boxes, the disabled stamp row and the entry buttons. firstShown() then builds the
 * rows and fills the field boxes and value lists. Enter moves from row to row; on the last row it
 * either saves and returns to the query input or starts another record. m_blank remembers an
 * inserted record, and cancelIfUntouched() runs on it before paging, searching, inserting again
 * and closing.
 */
#include "RecordInputWindow.h"

#include "BusyCursor.h"
#include "ChoiceLists.h"
#include "ClassificationDictionaryWindow.h"
#include "DBComboBox.h"
#include "DBEdit.h"
#include "DBNavigator.h"
#include "DataModule.h"
#include "DictionaryValues.h"
#include "DuplicateRecordsWindow.h"
#include "EditFieldFiles.h"
#include "EditFieldList.h"
#include "EditFieldSelectWindow.h"
#include "EditRows.h"
#include "FieldDictionaryWindow.h"
#include "InputWindowParts.h"
#include "ListFile.h"
#include "QueryInputChoice.h"
#include "QueryInputMatch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace jianjie::entry::ui {

using data::ClientDataset;
using namespace InputWindowParts;

const QString RecordInputWindow::failedMessage = u"客户数据操作失败！"_s;

namespace {

const QString provinceField = u"省市"_s;
const QString countyField = u"县市"_s;
// This equals the window's fixed width, so each row's box gets at most 682 − 104 − 30 = 548.
constexpr int scrollBoxWidth = 682;

// For example, box 2 gives "数据分类2".
QString classificationField(int box) { return u"数据分类%1"_s.arg(box); }

} // namespace

RecordInputWindow::RecordInputWindow(data::DataModule &module, RecordEntryDesk desk, QWidget *parent)
    : InputWindow(module, parent), m_desk(std::move(desk))
{
    setObjectName(u"Tkhzl_inputw"_s);
    setWindowTitle(u"客户数据录入"_s);
    setFont(windowFont());
    setFixedSize(682, 487);

    buildTopBar();
    // The box runs from 34 to 366, between the top bar and the classification captions at 370.
    m_scrollBox = placed(new QScrollArea(this), u"ScrollBox1"_s, QRect(0, 34, scrollBoxWidth, 332));
    m_scrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The canvas follows the box's width. Its minimum height, set by EditRows::build, decides when
    // the vertical scroll bar appears.
    m_scrollBox->setWidgetResizable(true);
    auto *canvas = new QWidget;
    m_scrollBox->setWidget(canvas);
    buildQueryPanel(canvas);
    // Boxes here are at least 60 wide, and the five listed fields are shown but cannot be typed
    // in.
    m_rows = new EditRows(canvas, *module.khzl,
                          {u"khzl"_s, 60, {u"数据录入"_s, u"最后修改"_s, u"修改日期"_s, u"登记日期"_s, u"数据密级"_s}});
    connect(m_rows, &EditRows::enterPressed, this, &RecordInputWindow::rowEntered);
    connect(m_rows, &EditRows::doubleClicked, this, &RecordInputWindow::rowDoubleClicked);
    connect(m_rows, &EditRows::textChanged, this, &RecordInputWindow::rowTextChanged);
    buildClassificationRow();
    buildStatusRow();
    // The three buttons end at 590 + 90 = 680, inside the 682-wide window.
    entryButtons(this, 372, 450, [this] { m_desk.save(); }, [this] { chooseFields(); });
}

RecordInputWindow::~RecordInputWindow()
{
    // Boxes losing the focus while the dialog goes would call back into what is gone.
    m_rows->disconnect(this);
    for (DBComboBox *box : std::as_const(m_classifications)) {
        box->disconnect(this);
        // The line edits carry the textEdited connections, so they are disconnected as well.
        box->lineEdit()->disconnect(this);
    }
}

void RecordInputWindow::buildTopBar()
{
    const SearchBar bar = searchBar(this);
    m_searchFieldBox = bar.fieldBox;
    m_searchValueEdit = bar.valueEdit;
    connect(m_searchValueEdit, &QLineEdit::returnPressed, this, &RecordInputWindow::searchEntered);
    m_navigator = placed(new DBNavigator({DBNavigator::Button::Prior, DBNavigator::Button::Next, DBNavigator::Button::Insert,
                                          DBNavigator::Button::Delete, DBNavigator::Button::Post, DBNavigator::Button::Cancel},
                                         this),
                         u"DBNavigator1"_s, QRect(320, 6, 144, 22));
    m_navigator->setDataset(m_module.khzl);
    connect(m_navigator, &DBNavigator::clicked, this, &RecordInputWindow::navigatorClicked);
    connect(m_navigator, &DBNavigator::failed, this, [this] { m_module.showMessage(failedMessage); });

    caption(u"翻页"_s, {474, 10}, this);
    const struct {
        const char16_t *name;
        const char16_t *glyph;
        const char16_t *hint;
        std::function<void()> *act;
        int left;
    } pages[] = {
        {u"BitBtn32", u"|◀", u"第一页", &m_desk.firstPage, 506},
        {u"BitBtn35", u"▶|", u"最后一页", &m_desk.lastPage, 534},
    };
    for (const auto &page : pages) {
        auto *button = placed(new QToolButton(this), QString::fromUtf16(page.name), QRect(page.left, 6, 26, 22));
        button->setText(QString::fromUtf16(page.glyph));
        button->setToolTip(QString::fromUtf16(page.hint));
        // act points into m_desk, so the click calls whatever function the desk holds at that
        // moment.
        connect(button, &QToolButton::clicked, this, [this, act = page.act] {
            // The blank record is dropped before paging, so moving pages does not keep it.
            dropBlankRecord();
            const platform::BusyCursor busy;
            (*act)();
        });
    }
}

void RecordInputWindow::buildQueryPanel(QWidget *canvas)
{
    const QueryPanel parts = queryPanel(canvas, scrollBoxWidth - 4);
    m_queryPanel = parts.panel;
    m_queryFieldBox = parts.fieldBox;
    m_queryEdit = parts.queryEdit;
    m_queryInputBox = parts.useBox;
    connect(m_queryEdit, &QLineEdit::returnPressed, this, &RecordInputWindow::queryEntered);
    connect(m_queryInputBox, &QCheckBox::clicked, this, &RecordInputWindow::queryInputSwitched);
}

void RecordInputWindow::buildClassificationRow()
{
    for (int box = 1; box <= 4; ++box) {
        // The boxes start at 8, 176, 344 and 512: each is 160 wide with 8 between them.
        const int left = 8 + (box - 1) * 168;
        caption(classificationField(box), {left, 370}, this);
        auto *combo = placed(new DBComboBox(this), u"DBComboBox%1"_s.arg(box), QRect(left, 388, 160, 22));
        combo->setField(m_module.khzl, classificationField(box));
        m_classifications << combo;
        // Box 4 has no lower level to refill, and eventFilter() checks only boxes 1 to 3 for
        // double-clicks.
        if (box < 4) {
            // textEdited fires only when the user types and textActivated only on a pick, so a
            // refill from the record does not cascade.
            connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, box] { classificationTyped(box); });
            connect(combo, &QComboBox::textActivated, this, [this, box] { classificationTyped(box); });
            combo->installEventFilter(this);
            combo->lineEdit()->installEventFilter(this);
        }
    }
}

void RecordInputWindow::buildStatusRow()
{
    // One width per entry of stampBoxes(), in the same order.
    const int widths[] = {96, 80, 96, 80, 50};
    int left = 8;
    for (int i = 0; i < stampBoxes().size(); ++i) {
        const QString field = QString::fromUtf16(stampBoxes().at(i).field);
        QLabel *label = caption(field, {left, 422}, this);
        auto *box = placed(new DBEdit(this), QString::fromUtf16(stampBoxes().at(i).name),
                           QRect(left + label->width() + 4, 418, widths[i], 22));
        box->setField(m_module.khzl, field);
        box->setEnabled(false);
        // This box is kept so that firstShown() can enable it for administrators.
        if (field == u"密级")
            m_secrecyEdit = box;
        left = box->geometry().right() + 12;
    }
}

// Returns false when khzl is closed or the insert is refused, and also on an exception, after
// showing failedMessage. The previous remembered record is handled first, so repeated new records
// do not pile up blank ones.
bool RecordInputWindow::startRecord()
{
    ClientDataset &khzl = *m_module.khzl;
    if (!khzl.isOpen())
        return false;
    try {
        m_blank.cancelIfUntouched(khzl);
        if (!khzl.insert())
            return false;
    } catch (const std::exception &) {
        m_module.showMessage(failedMessage);
        return false;
    }
    // This is called after the insert, so the new row is the one checked later.
    m_blank.remember(khzl);
    // Before the first show there are no rows yet, so this does nothing there; firstShown()
    // focuses row 1 again.
    m_rows->focusRow(1);
    return true;
}

void RecordInputWindow::firstShown()
{
    // The rows are built at first show. When the command opens the window, that is after
    // startRecord(), so the boxes show the new record.
    buildRows();
    m_rows->focusRow(1);
    fillFieldBoxes();
    m_queryInputBox->setChecked(QueryInputChoice::isOn(m_module));
    m_queryEdit->setEnabled(m_queryInputBox->isChecked());
    m_secrecyEdit->setEnabled(m_module.right(u"管理员"_s));
    fillClassifications();
    // The query panel is disabled while the desk reports a multi-table result.
    m_queryPanel->setEnabled(!m_desk.multiTableResult());
}

void RecordInputWindow::done(int result)
{
    // The blank record is dropped before the base class clears InputWindowOpen and ends the
    // dialog.
    dropBlankRecord();
    InputWindow::done(result);
}

void RecordInputWindow::dropBlankRecord() { m_blank.cancelIfUntouched(*m_module.khzl); }

QStringList RecordInputWindow::selectionFields() const
{
    // The list is read again from the current table's files on each call.
    return EditFieldList::selectionFields(EditFieldFiles::ensuredRecords(m_module.session().CurrentTable).selectList);
}

QString RecordInputWindow::recordValue(const QString &field) const
{
    const ClientDataset &khzl = *m_module.khzl;
    // An empty string is returned while khzl is closed or lacks the field.
    return khzl.isOpen() && khzl.fieldIndex(field) >= 0 ? khzl.fieldValue(field).toString() : QString();
}

void RecordInputWindow::buildRows()
{
    const EditFieldFiles files = EditFieldFiles::ensuredRecords(m_module.session().CurrentTable);
    QStringList fields = EditFieldList::shownFields(files.editList, m_desk.fields());
    const QStringList system = EditFieldList::systemFields();
    // System fields are removed case-insensitively, so they never get a row even when the edit
    // list names them.
    fields.removeIf([&system](const QString &field) { return system.contains(field, Qt::CaseInsensitive); });
    m_rows->build(fields, m_scrollBox->width());
    offerRowValues();
}

void RecordInputWindow::offerRowValues()
{
    const platform::BusyCursor busy;
    m_rows->offerValues(selectionFields(), [this](const QString &field) { return dictionaryValues(m_module, field); });
    // The province and county lists replace whatever offerValues() gave those rows, so this must
    // come after it. The county list follows the current record's province.
    if (const int row = m_rows->rowOfField(provinceField))
        m_rows->edit(row)->setEntries(ChoiceLists::provinces(m_module));
    if (const int row = m_rows->rowOfField(countyField))
        m_rows->edit(row)->setEntries(ChoiceLists::counties(m_module, recordValue(provinceField)));
}

void RecordInputWindow::fillFieldBoxes()
{
    const QStringList fields = m_desk.fields();
    fillFieldBox(m_searchFieldBox, fields, m_desk.searchField());
    // If nothing is remembered, the empty string matches no field and the first field is chosen.
    fillFieldBox(m_queryFieldBox, fields,
                 settings::ListFile::readValue(QueryInputMatch::rememberedFieldPath(m_module.session())).value_or(QString()));
}

void RecordInputWindow::fillClassifications()
{
    const platform::BusyCursor busy;
    // classificationTyped() returns at once while this is set.
    m_fillingClassifications = true;
    QStringList chosen;
    for (int box = 1; box <= 4; ++box) {
        // A level is offered only under a chosen one.
        if (box == 1 || !chosen.constLast().isEmpty())
            classificationBox(box)->setEntries(ChoiceLists::classifications(m_module, chosen));
        chosen << recordValue(classificationField(box));
    }
    m_fillingClassifications = false;
}

void RecordInputWindow::classificationTyped(int box)
{
    if (m_fillingClassifications)
        return;
    QStringList chosen;
    // The box texts are used rather than the record's values, because a typed value may not be
    // written yet.
    for (int above = 1; above <= box; ++above)
        chosen << classificationBox(above)->currentText();
    const platform::BusyCursor busy;
    // box is at most 3, since only boxes 1 to 3 are connected, so box + 1 never passes 4.
    classificationBox(box + 1)->setEntries(ChoiceLists::classifications(m_module, chosen));
}

void RecordInputWindow::openClassificationDictionary(int box)
{
    QStringList ancestors;
    // The ancestors come from the record's values, not from the box texts.
    for (int above = 1; above < box; ++above)
        ancestors << recordValue(classificationField(above));
    ClassificationDictionaryWindow(m_module, ClassificationLevel(box, ancestors), this).exec();
    // The boxes are refilled because the dialog may have changed the entries.
    fillClassifications();
}

bool RecordInputWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int box = 1; box <= 3; ++box) {
            DBComboBox *combo = classificationBox(box);
            if (watched == combo || watched == combo->lineEdit()) {
                openClassificationDictionary(box);
                return true;
            }
        }
    }
    return InputWindow::eventFilter(watched, event);
}

void RecordInputWindow::rowEntered(int row)
{
    // Worked example: with 5 rows, Enter on row 3 focuses row 4; on row 5 it saves or starts a
    // record.
    if (row < m_rows->count()) {
        m_rows->focusRow(row + 1);
    } else if (m_queryInputBox->isChecked()) {
        // With query input on, focus goes back to the cleared query input, ready for the next
        // lookup.
        m_desk.save();
        m_queryEdit->clear();
        m_queryEdit->setFocus();
    } else {
        startRecord();
    }
}

void RecordInputWindow::rowDoubleClicked(int row)
{
    if (FieldDictionaryWindow::editValuesOf(m_module, m_rows->field(row), selectionFields(), this))
        offerRowValues();
}

void RecordInputWindow::rowTextChanged(int row, const QString &text)
{
    // Only a change of the province row matters here.
    if (m_rows->field(row).compare(provinceField, Qt::CaseInsensitive) != 0)
        return;
    const int county = m_rows->rowOfField(countyField);
    // The county row gets the list only when it is shown and is one of the selection fields.
    if (county == 0 || !selectionFields().contains(countyField, Qt::CaseInsensitive))
        return;
    const platform::BusyCursor busy;
    m_rows->edit(county)->setDropDown(true);
    m_rows->edit(county)->setEntries(ChoiceLists::counties(m_module, text));
}

void RecordInputWindow::queryEntered()
{
    const QString text = m_queryEdit->text();
    const QString field = m_queryFieldBox->currentText();
    if (text.isEmpty() || field.isEmpty())
        return;
    int found = 0;
    {
        const platform::BusyCursor busy;
        try {
            // find() returns how many records of the current table have the field containing the
            // text.
            found = QueryInputMatch::find(m_module, m_module.session().CurrentTable, field, text);
        } catch (const std::exception &) {
            m_module.showMessage(u"查询失败！"_s);
            return;
        }
        const QString remembered = QueryInputMatch::rememberedFieldPath(m_module.session());
        // mkpath() creates the folder so that the write has somewhere to go.
        QDir().mkpath(QFileInfo(remembered).path());
        // A lost default field is no reason to stop typing records.
        (void)settings::ListFile::writeValue(remembered, field);
    }
    if (found > 0) {
        DuplicateRecordsWindow(m_module, m_desk.fields(), this).exec();
        // Without a new record the rows show one that is saved already: typing would change it.
        if (!m_module.confirm(u"已有 %1 条记录的%2包含“%3”，仍然输入新记录吗?"_s.arg(found).arg(field, text))) {
            // The text is left selected so the user can correct the lookup.
            m_queryEdit->selectAll();
            m_queryEdit->setFocus();
            return;
        }
    }
    // If no record can be started, the typed text is not written.
    if (!startRecord())
        return;
    try {
        // The lookup text becomes the new record's value of that field. If that fails, only a
        // message is shown and the record stays.
        m_module.khzl->setFieldValue(field, text);
    } catch (const std::exception &) {
        m_module.showMessage(u"“%1”不能填入%2！"_s.arg(text, field));
    }
    m_rows->focusRow(1);
}

void RecordInputWindow::queryInputSwitched(bool on)
{
    m_queryEdit->setEnabled(on);
    if (on)
        m_queryEdit->setFocus();
    const platform::BusyCursor busy;
    // If storing fails, only a message is shown; the checkbox keeps the state the user clicked.
    if (!QueryInputChoice::store(m_module, on))
        m_module.showMessage(u"查询输入设置保存失败！"_s);
}

void RecordInputWindow::searchEntered()
{
    // The field must be exactly one of the box's items, since the combo box's text may be
    // something the user typed.
    if (m_searchFieldBox->findText(m_searchFieldBox->currentText(), Qt::MatchExactly) < 0
        || m_searchValueEdit->text().isEmpty())
        return;
    dropBlankRecord();
    m_desk.search(m_searchFieldBox->currentText(), m_searchValueEdit->text());
}

void RecordInputWindow::chooseFields()
{
    const QString table = m_module.session().CurrentTable;
    EditFieldSelectWindow(EditFieldFiles::ensuredRecords(table), m_desk.fields(), this).exec();
    // The rows are rebuilt even if nothing was saved; unchanged files give the same rows.
    buildRows();
    m_rows->focusRow(1);
}

void RecordInputWindow::navigatorClicked()
{
    // Remembering after every navigator click means a record inserted with its Insert button is
    // tracked just like one from startRecord().
    m_blank.remember(*m_module.khzl);
    // Row 1 is focused only when the dataset is inserting.
    if (m_module.khzl->state() == ClientDataset::State::Insert)
        m_rows->focusRow(1);
}

} // namespace jianjie::entry::ui
