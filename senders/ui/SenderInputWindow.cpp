/*
 * Builds the modal window for typing senders into m_module.me. A top bar holds the one-field
 * search and the navigator. A scroll area holds the mirrored query panel and the EditRows, one row
 * per field. The rows and field boxes are filled only in firstShown. Enter on a row goes to
 * rowEntered: a postal code fills province and county, then focus moves down. On the last row it
 * either saves through the page's callback or appends a new sender. Double-click edits a field's
 * dictionary, and the field chooser rebuilds the rows.
 */
#include "SenderInputWindow.h"

#include "BusyCursor.h"
#include "DBComboBox.h"
#include "DBNavigator.h"
#include "DataModule.h"
#include "DatasetFields.h"
#include "DictionaryValues.h"
#include "EditFieldFiles.h"
#include "EditFieldList.h"
#include "EditFieldSelectWindow.h"
#include "EditRows.h"
#include "FieldDictionaryWindow.h"
#include "InputWindowParts.h"
#include "ListFile.h"
#include "PostalLookup.h"
#include "ProgramDir.h"
#include "SingleFieldSearch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QShowEvent>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace jianjie::senders::ui {

using data::ClientDataset;
using entry::fieldNames;
using entry::ui::DBNavigator;
using namespace entry::ui::InputWindowParts;

namespace {

// Matched against row field names without regard to case.
const QString postalCodeField = u"邮政编码"_s;

} // namespace

SenderInputWindow::SenderInputWindow(data::DataModule &module, search::SingleFieldSearch &search,
                                     std::function<void()> save, QWidget *parent)
    : InputWindow(module, parent), m_search(search), m_save(std::move(save))
{
    setObjectName(u"Tfxrinputw"_s);
    setWindowTitle(u"录入发信人数据"_s);
    setFont(windowFont());
    // The fixed size matches the fixed rectangles below: the scroll area spans the full width of
    // 688 between the top bar and the buttons at y 428.
    setFixedSize(688, 466);

    buildTopBar();
    m_scrollBox = placed(new QScrollArea(this), u"ScrollBox1"_s, QRect(0, 36, 688, 384));
    m_scrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The canvas takes the scroll area's width and only scrolls vertically.
    m_scrollBox->setWidgetResizable(true);
    auto *canvas = new QWidget;
    m_scrollBox->setWidget(canvas);
    buildQueryPanel(canvas);
    m_rows = new entry::ui::EditRows(canvas, *module.me, {u"fxr"_s, 70, {}});
    connect(m_rows, &entry::ui::EditRows::enterPressed, this, &SenderInputWindow::rowEntered);

    connect(m_rows, &entry::ui::EditRows::doubleClicked, this, &SenderInputWindow::rowDoubleClicked);
    // The save button calls the page's save through m_save; the other button opens the field
    // chooser.
    entryButtons(this, 372, 428, [this] { m_save(); }, [this] { chooseFields(); });
}

QWidget *SenderInputWindow::buildTopBar()
{
    const SearchBar bar = searchBar(this);
    m_searchFieldBox = bar.fieldBox;
    m_searchValueEdit = bar.valueEdit;
    connect(m_searchValueEdit, &QLineEdit::returnPressed, this, &SenderInputWindow::searchEntered);
    m_navigator = placed(new DBNavigator({DBNavigator::Button::First, DBNavigator::Button::Prior, DBNavigator::Button::Next,
                                          DBNavigator::Button::Last, DBNavigator::Button::Insert, DBNavigator::Button::Delete,
                                          DBNavigator::Button::Post, DBNavigator::Button::Cancel},
                                         this),
                         u"DBNavigator1"_s, QRect(320, 6, 192, 22));
    m_navigator->setDataset(m_module.me);
    connect(m_navigator, &DBNavigator::clicked, this, &SenderInputWindow::navigatorClicked);
    connect(m_navigator, &DBNavigator::failed, this, [this] { m_module.showMessage(u"发信人数据操作失败！"_s); });
    return m_navigator;
}

QWidget *SenderInputWindow::buildQueryPanel(QWidget *canvas)
{
    // The query input belongs to the record window; here the box only mirrors the setting.
    const QueryPanel parts = queryPanel(canvas, 684);
    m_queryFieldBox = parts.fieldBox;
    m_queryEdit = parts.queryEdit;
    m_queryInputBox = parts.useBox;
    return parts.panel;
}

void SenderInputWindow::firstShown()
{
    // Rows come first so focusRow(1) has a row to focus; rows are numbered from 1 to count().
    buildRows();
    fillFieldBoxes();
    // The box reflects the session's right "查询输入" each time the window opens.
    m_queryInputBox->setChecked(m_module.right(u"查询输入"_s));
    m_rows->focusRow(1);
}

void SenderInputWindow::buildRows()
{
    const ClientDataset &me = *m_module.me;
    const entry::EditFieldFiles files = entry::EditFieldFiles::senders();
    const QStringList fields = fieldNames(me);
    // Only fields of the edit list that exist in me are shown, laid out to the scroll area's
    // width.
    m_rows->build(entry::EditFieldList::shownFields(files.editList, fields), m_scrollBox->width());
    m_rows->offerValues(entry::EditFieldList::selectionFields(files.selectList),
                        [this](const QString &field) { return entry::dictionaryValues(m_module, field); });
}

void SenderInputWindow::fillFieldBoxes()
{
    const auto &session = m_module.session();
    const QStringList fields = fieldNames(*m_module.me);
    // The file name carries the login user and window number, so each keeps its own query field.
    const QString queryFieldFile = settings::ProgramDir::path(
        u"set"_s, u"morensearch_fxr_field"_s + session.LoginUser + QString::number(session.WindowNo));
    fillFieldBox(m_searchFieldBox, fields, m_search.rememberedField(true));
    // Falls back to an empty choice when the file holds no value.
    fillFieldBox(m_queryFieldBox, fields, settings::ListFile::readValue(queryFieldFile).value_or(QString()));
}

void SenderInputWindow::rowEntered(int row)
{
    if (m_rows->field(row).compare(postalCodeField, Qt::CaseInsensitive) == 0)
        fillRegion(m_rows->edit(row)->currentText());
    if (row < m_rows->count()) {
        m_rows->focusRow(row + 1);
    } else if (m_queryInputBox->isChecked()) {
        m_save();
        m_queryEdit->clear();
        m_queryEdit->setFocus();
    } else {
        appendSender();
    }
}

void SenderInputWindow::rowDoubleClicked(int row)
{
    const QStringList selection = entry::EditFieldList::selectionFields(entry::EditFieldFiles::senders().selectList);
    // The rows stay: only their values follow the edited dictionary.
    if (entry::ui::FieldDictionaryWindow::editValuesOf(m_module, m_rows->field(row), selection, this))
        m_rows->offerValues(selection, [this](const QString &field) { return entry::dictionaryValues(m_module, field); });
}

void SenderInputWindow::fillRegion(const QString &postalCode)
{
    ClientDataset &me = *m_module.me;
    // Nothing is done when the dataset is closed, the code is not found, or the record refuses
    // editing. A field missing from me is skipped, so a table without 县市 still gets 省市.
    if (!me.isOpen())
        return;
    const platform::BusyCursor busy;
    const auto region = lookUpPostalCode(m_module, postalCode.trimmed());
    if (!region)
        return;
    try {
        if (!me.edit())
            return;
        for (const auto &[field, value] : {std::pair{u"省市"_s, region->province}, std::pair{u"县市"_s, region->county}}) {
            if (me.fieldIndex(field) >= 0)
                me.setFieldValue(field, value);
        }
    } catch (const std::exception &) {
        m_module.showMessage(u"省市、县市填写失败！"_s);
    }
}

void SenderInputWindow::appendSender()
{
    ClientDataset &me = *m_module.me;
    try {
        if (me.isOpen() && me.append())
            m_rows->focusRow(1);
    } catch (const std::exception &) {
        m_module.showMessage(u"发信人数据操作失败！"_s);
    }
}

void SenderInputWindow::searchEntered()
{
    // The typed field must be an exact entry of the box and a value must be given, else Enter does
    // nothing.
    if (m_searchFieldBox->findText(m_searchFieldBox->currentText(), Qt::MatchExactly) < 0
        || m_searchValueEdit->text().isEmpty())
        return;
    const platform::BusyCursor busy;
    m_search.searchOneField(search::SingleFieldSearch::View::Senders, m_searchFieldBox->currentText(),
                            m_searchValueEdit->text());
}

void SenderInputWindow::chooseFields()
{
    const QStringList fields = fieldNames(*m_module.me);
    // Whatever the chooser's result, the rows are rebuilt from the field files afterwards.
    entry::ui::EditFieldSelectWindow(entry::EditFieldFiles::senders(), fields, this).exec();
    buildRows();
    m_rows->focusRow(1);
}

void SenderInputWindow::navigatorClicked()
{
    // After the navigator starts an insert, typing starts at the top row.
    if (m_module.me->state() == ClientDataset::State::Insert)
        m_rows->focusRow(1);
}

} // namespace jianjie::senders::ui
