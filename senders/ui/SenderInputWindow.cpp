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

namespace {

const QString postalCodeField = u"邮政编码"_s;

template<typename Widget>
Widget *placed(Widget *widget, const QString &name, const QRect &geometry)
{
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

QLabel *caption(const QString &text, const QPoint &at, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->move(at);
    label->adjustSize();
    return label;
}

} // namespace

SenderInputWindow::SenderInputWindow(data::DataModule &module, search::SingleFieldSearch &search,
                                     std::function<void()> save, QWidget *parent)
    : CentredDialog(parent), m_module(module), m_search(search), m_save(std::move(save))
{
    setObjectName(u"Tfxrinputw"_s);
    setWindowTitle(u"录入发信人数据"_s);
    QFont font(u"宋体"_s);
    font.setPixelSize(14);
    setFont(font);
    setFixedSize(688, 466);
    m_module.session().InputWindowOpen = true;

    buildTopBar();
    m_scrollBox = placed(new QScrollArea(this), u"ScrollBox1"_s, QRect(0, 36, 688, 384));
    m_scrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollBox->setWidgetResizable(true);
    auto *canvas = new QWidget;
    m_scrollBox->setWidget(canvas);
    buildQueryPanel(canvas);
    m_rows = new entry::ui::EditRows(canvas, *module.me, {u"fxr"_s, 70, {}});
    connect(m_rows, &entry::ui::EditRows::enterPressed, this, &SenderInputWindow::rowEntered);

    const struct {
        const char16_t *name;
        const char16_t *text;
        QRect geometry;
        std::function<void()> act;
    } buttons[] = {
        {u"SpeedButton1", u"保存", {372, 428, 96, 30}, [this] { m_save(); }},
        {u"SpeedButton3", u"选择项目编辑", {474, 428, 110, 30}, [this] { chooseFields(); }},
        {u"SpeedButton2", u"返回", {590, 428, 90, 30}, [this] { close(); }},
    };
    for (const auto &entry : buttons) {
        auto *button = placed(new QToolButton(this), QString::fromUtf16(entry.name), entry.geometry);
        button->setText(QString::fromUtf16(entry.text));
        connect(button, &QToolButton::clicked, this, entry.act);
    }
}

SenderInputWindow::~SenderInputWindow() { m_module.session().InputWindowOpen = false; }

QWidget *SenderInputWindow::buildTopBar()
{
    caption(u"查找"_s, {8, 10}, this);
    m_searchFieldBox = placed(new QComboBox(this), u"ComboBox1"_s, QRect(42, 6, 120, 22));
    m_searchValueEdit = placed(new QLineEdit(this), u"Edit3"_s, QRect(166, 6, 140, 22));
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
    auto *panel = placed(new QWidget(canvas), u"Panel6"_s, QRect(0, 0, 684, 36));
    panel->setAutoFillBackground(true);
    QPalette tip = panel->palette();
    tip.setColor(QPalette::Window, tip.color(QPalette::ToolTipBase));
    panel->setPalette(tip);
    QPalette red = panel->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    red.setColor(QPalette::Text, Qt::red);
    caption(u"查询项目"_s, {8, 10}, panel)->setPalette(red);
    m_queryFieldBox = placed(new QComboBox(panel), u"ComboBox2"_s, QRect(74, 6, 120, 22));
    m_queryEdit = placed(new QLineEdit(panel), u"Edit4"_s, QRect(200, 6, 160, 22));
    m_queryEdit->setPalette(red);
    // The query input belongs to the record window; here the box only mirrors the setting.
    m_queryEdit->setEnabled(false);
    m_queryInputBox = placed(new QCheckBox(u"使用查询输入"_s, panel), u"CheckBox2"_s, QRect(372, 7, 130, 22));
    return panel;
}

void SenderInputWindow::showEvent(QShowEvent *event)
{
    CentredDialog::showEvent(event);
    // Built once: a rebuild at every activation would free the row whose key opened the
    // message that activated the window again.
    if (m_built)
        return;
    m_built = true;
    const platform::BusyCursor busy;
    buildRows();
    fillFieldBoxes();
    m_queryInputBox->setChecked(m_module.right(u"查询输入"_s));
    m_rows->focusRow(1);
}

void SenderInputWindow::done(int result)
{
    m_module.session().InputWindowOpen = false;
    CentredDialog::done(result);
}

void SenderInputWindow::buildRows()
{
    const ClientDataset &me = *m_module.me;
    const entry::EditFieldFiles files = entry::EditFieldFiles::senders();
    const QStringList fields = fieldNames(me);
    m_rows->build(entry::EditFieldList::shownFields(files.editList, fields), m_scrollBox->width());
    m_rows->offerValues(entry::EditFieldList::selectionFields(files.selectList),
                        [this](const QString &field) { return entry::dictionaryValues(m_module, field); });
}

void SenderInputWindow::fillFieldBoxes()
{
    const auto &session = m_module.session();
    const QStringList fields = fieldNames(*m_module.me);
    const QString queryFieldFile = settings::ProgramDir::path(
        u"set"_s, u"morensearch_fxr_field"_s + session.LoginUser + QString::number(session.WindowNo));
    const std::pair<QComboBox *, QString> boxes[] = {
        {m_searchFieldBox, m_search.rememberedField(true)},
        {m_queryFieldBox, settings::ListFile::readValue(queryFieldFile).value_or(QString())},
    };
    for (const auto &[box, remembered] : boxes) {
        box->addItems(fields);
        const int chosen = box->findText(remembered, Qt::MatchExactly);
        box->setCurrentIndex(chosen >= 0 ? chosen : (fields.isEmpty() ? -1 : 0));
    }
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

void SenderInputWindow::fillRegion(const QString &postalCode)
{
    ClientDataset &me = *m_module.me;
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
    entry::ui::EditFieldSelectWindow(entry::EditFieldFiles::senders(), fields, this).exec();
    buildRows();
    m_rows->focusRow(1);
}

void SenderInputWindow::navigatorClicked()
{
    if (m_module.me->state() == ClientDataset::State::Insert)
        m_rows->focusRow(1);
}

} // namespace jianjie::senders::ui
