#include "DesignerPage.h"

#include "BackgroundPicture.h"
#include "DatasetRecords.h"
#include "DesignerGeometry.h"
#include "DesignerRecord.h"
#include "DesignerScale.h"
#include "FilledWaybill.h"
#include "ItemLabel.h"
#include "LiuYanMemo.h"
#include "Named.h"
#include "PaperPanel.h"
#include "PaperSizes.h"
#include "PaperView.h"
#include "Prompter.h"
#include "TDataModule1.h"
#include "TemplateMessages.h"
#include "TfxrprintField.h"
#include "Tliuyanw.h"
#include "Tselectfield_dj.h"
#include "Tsetliuyan.h"
#include "Ttbw.h"
#include "WaybillFiller.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUndoStack>
#include <QVBoxLayout>

namespace jianjie::templates::ui {

namespace {

constexpr int BoxCount = 16;

QStringList fieldNames(const data::ClientDataset &dataset)
{
    QStringList names;
    for (const data::FieldDef &field : dataset.fields())
        names << field.name;
    return names;
}

QSpinBox *spinField(const QString &name, int low, int high, int step)
{
    auto *spin = named(new QSpinBox, name);
    spin->setRange(low, high);
    spin->setSingleStep(step);
    return spin;
}

void showValue(QSpinBox *spin, int value)
{
    const QSignalBlocker quiet(spin);
    spin->setValue(value);
}

} // namespace

DesignerPage::DesignerPage(data::TDataModule1 &module, QWidget *parent)
    : QWidget(parent)
    , m_module(module)
{
    buildControls();
}

QUndoStack *DesignerPage::undoStack() const { return m_paper->undoStack(); }

void DesignerPage::buildControls()
{
    setObjectName(QStringLiteral("DesignerPage"));
    m_paper = new PaperView;
    connect(m_paper, &PaperView::positionText, this, &DesignerPage::positionText);
    connect(m_paper, &PaperView::liuYanDoubleClicked, this, &DesignerPage::Memo2DblClick);
    connect(m_paper, &PaperView::tuBiaoDoubleClicked, this, &DesignerPage::set_tbClick);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(buildParameters());
    bottom->addWidget(buildItemGroup(ItemGroup::Sxr), 1);
    bottom->addWidget(buildItemGroup(ItemGroup::Fxr), 1);

    auto *left = new QVBoxLayout;
    left->addWidget(m_paper, 1);
    left->addLayout(bottom);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left, 1);
    layout->addWidget(buildTreePanel());

    QAction *undo = undoStack()->createUndoAction(this, QStringLiteral("撤销"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = undoStack()->createRedoAction(this, QStringLiteral("重做"));
    redo->setShortcut(QKeySequence::Redo);
    for (QAction *action : {undo, redo}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }
}

QWidget *DesignerPage::buildTreePanel()
{
    auto *panel = named(new QWidget, QStringLiteral("Panel_TreeView3"));
    panel->setFixedWidth(180);
    TreeView3 = named(new QTreeWidget, QStringLiteral("TreeView3"));
    TreeView3->setHeaderLabel(QStringLiteral("单据类型"));
    TreeView3->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    TreeView3->setContextMenuPolicy(Qt::ActionsContextMenu);
    const auto addMenuItem = [this](const QString &name, const QString &caption, void (DesignerPage::*handler)()) {
        auto *action = named(new QAction(caption, TreeView3), name);
        connect(action, &QAction::triggered, this, handler);
        TreeView3->addAction(action);
    };
    addMenuItem(QStringLiteral("N24"), QStringLiteral("增加单据"), &DesignerPage::N24Click);
    addMenuItem(QStringLiteral("MenuItem2"), QStringLiteral("删除当前单据"), &DesignerPage::MenuItem2Click);
    addMenuItem(QStringLiteral("MenuItem3"), QStringLiteral("选择背景图片"), &DesignerPage::MenuItem3Click);
    connect(TreeView3, &QTreeWidget::itemClicked, this, &DesignerPage::TreeView3Click);
    connect(TreeView3, &QTreeWidget::itemChanged, this, &DesignerPage::treeItemRenamed);

    Edit11 = named(new QLineEdit, QStringLiteral("Edit11"));
    auto *find = named(new QPushButton(QStringLiteral("查找")), QStringLiteral("BitBtn9"));
    connect(find, &QPushButton::clicked, this, &DesignerPage::BitBtn9Click);
    connect(Edit11, &QLineEdit::returnPressed, this, &DesignerPage::BitBtn9Click);

    auto *search = new QHBoxLayout;
    search->addWidget(Edit11, 1);
    search->addWidget(find);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(search);
    layout->addWidget(TreeView3, 1);
    return panel;
}

QWidget *DesignerPage::buildParameters()
{
    auto *group = named(new QGroupBox(QStringLiteral("快递单参数调整(单位0.1mm)")), QStringLiteral("GroupBox_CanShu"));
    UpDown1 = spinField(QStringLiteral("UpDown1"), DesignerScale::PaperMin, DesignerScale::PaperMax, 10);
    UpDown2 = spinField(QStringLiteral("UpDown2"), DesignerScale::PaperMin, DesignerScale::PaperMax, 1);
    connect(UpDown1, &QSpinBox::valueChanged, this, &DesignerPage::UpDown1Click);
    connect(UpDown2, &QSpinBox::valueChanged, this, &DesignerPage::UpDown2Click);

    ComboBox_Paper = named(new QComboBox, QStringLiteral("ComboBox_Paper"));
    ComboBox_Paper->addItems(PaperSizes::names().value_or(PaperSizes::builtInNames()));
    ComboBox_Paper->setCurrentIndex(-1);
    connect(ComboBox_Paper, &QComboBox::activated, this, &DesignerPage::ComboBox_PaperChange);

    auto *note = named(new QLabel(QStringLiteral("打印内容整体偏移时 位置调整")), QStringLiteral("Label_PianYi"));
    note->setStyleSheet(QStringLiteral("color: red"));
    ZuoBianJuEdit = named(new QLineEdit(QStringLiteral("0")), QStringLiteral("ZuoBianJuEdit"));
    ZuoBianJuEdit->setToolTip(QStringLiteral("水平方向整体移动距离，向左移动数值变小，向右数值变大（单位为0.1毫米）"));
    ShangBianJuEdit = named(new QLineEdit(QStringLiteral("0")), QStringLiteral("ShangBianJuEdit"));
    ShangBianJuEdit->setToolTip(QStringLiteral("垂直方向整体移动距离，向上移动数值变小，向下数值变大（单位为0.1毫米）"));

    auto *feed = named(new QGroupBox(QStringLiteral("进纸方向")), QStringLiteral("GroupBox_JinZhi"));
    RadioButton3 = named(new QRadioButton(QStringLiteral("水平")), QStringLiteral("RadioButton3"));
    RadioButton4 = named(new QRadioButton(QStringLiteral("垂直")), QStringLiteral("RadioButton4"));
    RadioButton3->setChecked(true);
    connect(RadioButton3, &QRadioButton::clicked, this, &DesignerPage::RadioButton3Click);
    connect(RadioButton4, &QRadioButton::clicked, this, &DesignerPage::RadioButton4Click);
    auto *feedLayout = new QHBoxLayout(feed);
    feedLayout->addWidget(RadioButton3);
    feedLayout->addWidget(RadioButton4);

    auto *grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("长度")), 0, 0);
    grid->addWidget(UpDown1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("高度")), 0, 2);
    grid->addWidget(UpDown2, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("纸张")), 1, 0);
    grid->addWidget(ComboBox_Paper, 1, 1, 1, 3);
    grid->addWidget(note, 2, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("左边距")), 3, 0);
    grid->addWidget(ZuoBianJuEdit, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("上边距")), 3, 2);
    grid->addWidget(ShangBianJuEdit, 3, 3);
    grid->addWidget(feed, 4, 0, 1, 4);
    return group;
}

QWidget *DesignerPage::buildItemGroup(ItemGroup group)
{
    const bool sxr = group == ItemGroup::Sxr;
    auto *box = named(new QGroupBox(sxr ? QStringLiteral("收信人选项") : QStringLiteral("发信人选项")),
                      sxr ? QStringLiteral("GroupBox_Sxr") : QStringLiteral("GroupBox_Fxr"));
    auto *grid = new QGridLayout(box);
    QList<QCheckBox *> &boxes = sxr ? m_sxrBoxes : m_fxrBoxes;
    for (int n = 1; n <= BoxCount; ++n) {
        const QString name = (sxr ? QStringLiteral("sxrcheckbox%1") : QStringLiteral("fxrcheck%1"))
                                 .arg(n, 2, 10, QLatin1Char('0'));
        auto *check = named(new QCheckBox, name);
        check->setToolTip(QStringLiteral("内容无法显示时，单击这里"));
        // Box 01 stands for the postal row, box k + 1 for item k.
        connect(check, &QCheckBox::clicked, this, [this, group, n] { itemBoxClick({group, n - 1}); });
        grid->addWidget(check, (n - 1) / 4, (n - 1) % 4);
        boxes << check;
    }
    auto *fields = new QHBoxLayout;
    fields->addWidget(new QLabel(QStringLiteral("邮码间距")));
    if (sxr) {
        UpDown5 = spinField(QStringLiteral("UpDown5"), 10, 200, 2);
        UpDown6 = spinField(QStringLiteral("UpDown6"), 10, 200, 1);
        connect(UpDown5, &QSpinBox::valueChanged, this, &DesignerPage::UpDown5Click);
        connect(UpDown6, &QSpinBox::valueChanged, this, &DesignerPage::UpDown6Click);
        fields->addWidget(UpDown5);
        fields->addWidget(new QLabel(QStringLiteral("金额间距")));
        fields->addWidget(UpDown6);
    } else {
        UpDown7 = spinField(QStringLiteral("UpDown7"), 0, 100, 1);
        connect(UpDown7, &QSpinBox::valueChanged, this, &DesignerPage::UpDown7Click);
        fields->addWidget(UpDown7);
    }
    fields->addStretch(1);
    if (sxr) {
        auto *icon = named(new QPushButton(QStringLiteral("设置图标")), QStringLiteral("set_tb"));
        auto *messages = named(new QPushButton(QStringLiteral("设置留言")), QStringLiteral("Button6"));
        messages->setToolTip(QStringLiteral("设置留言数量"));
        connect(icon, &QPushButton::clicked, this, &DesignerPage::set_tbClick);
        connect(messages, &QPushButton::clicked, this, &DesignerPage::Button6Click);
        fields->addWidget(icon);
        fields->addWidget(messages);
    }
    auto *define = named(new QPushButton(QStringLiteral("定义选项")), sxr ? QStringLiteral("Button12") : QStringLiteral("Button1"));
    define->setToolTip(sxr ? QStringLiteral("定义收信人打印内容") : QStringLiteral("定义发信人打印内容"));
    connect(define, &QPushButton::clicked, this, sxr ? &DesignerPage::Button12Click : &DesignerPage::Button1Click);
    fields->addWidget(define);
    grid->addLayout(fields, BoxCount / 4, 0, 1, 4);
    Init_CheckBoxes(group);
    return box;
}

void DesignerPage::Load_TreeView_List()
{
    QString error;
    m_tree.load(&error);
    fillTree();
}

void DesignerPage::fillTree()
{
    const QSignalBlocker quiet(TreeView3);
    TreeView3->clear();
    m_openItem = nullptr;
    QList<QTreeWidgetItem *> parents;
    for (const settings::TreeLine &node : m_tree.nodes()) {
        auto *item = node.depth == 0 ? new QTreeWidgetItem(TreeView3) : new QTreeWidgetItem(parents.at(node.depth - 1));
        item->setText(0, node.text);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        parents.resize(node.depth);
        parents << item;
    }
    TreeView3->expandAll();
}

int DesignerPage::treeIndex(const QTreeWidgetItem *item) const
{
    int index = 0;
    for (QTreeWidgetItemIterator it(TreeView3); *it; ++it, ++index) {
        if (*it == item)
            return index;
    }
    return -1;
}

QTreeWidgetItem *DesignerPage::treeItem(int index) const
{
    QTreeWidgetItemIterator it(TreeView3);
    for (int i = 0; *it && i < index; ++i)
        ++it;
    return index >= 0 ? *it : nullptr;
}

void DesignerPage::Open_MoRen_Xinfeng_Name()
{
    const std::optional<QString> name = TemplateTree::defaultName();
    if (!name)
        return;
    if (QTreeWidgetItem *item = treeItem(m_tree.defaultNode(*name))) {
        TreeView3->setCurrentItem(item);
        TreeView3Click();
    }
}

void DesignerPage::TreeView3Click()
{
    QTreeWidgetItem *item = TreeView3->currentItem();
    if (!item || item->parent())
        return;
    if (!OpenXinFeng_CanShu_File(item->text(0)))
        return;
    m_openItem = item;
    QString error;
    if (!TemplateTree::setDefaultName(item->text(0), &error))
        m_module.ShowMessage_jd(QStringLiteral("保存默认单据出错！\n") + error);
    saveTree();
    fillFromRecord();
}

bool DesignerPage::OpenXinFeng_CanShu_File(const QString &name)
{
    const TemplateDocument::Result result = m_document.open(name);
    if (!result.ok()) {
        m_module.ShowMessage_jd(TemplateMessages::forResult(result));
        return false;
    }
    showPaper();
    m_paper->showTemplate(m_document);
    Init_CheckBoxes(ItemGroup::Sxr);
    Init_CheckBoxes(ItemGroup::Fxr);
    captionCheckBoxes(ItemGroup::Fxr);
    captionCheckBoxes(ItemGroup::Sxr);
    other_canShu_To_PingMu();
    emit autoPrinterChanged(m_document.record().autoPrinter());
    if (!m_document.pictureError().isEmpty())
        m_module.ShowMessage_jd(QStringLiteral("读取背景图片出错！\n") + m_document.pictureError());
    return true;
}

void DesignerPage::showPaper()
{
    const TDanJuCanShu &record = m_document.record();
    showValue(UpDown1, DesignerScale::shownPaper(record.changDu()));
    showValue(UpDown2, DesignerScale::shownPaper(record.gaoDu()));
    showValue(UpDown6, record.jinEJianJu());
}

void DesignerPage::other_canShu_To_PingMu()
{
    const TDanJuCanShu &record = m_document.record();
    ShangBianJuEdit->setText(QString::number(record.shangBianJu()));
    ZuoBianJuEdit->setText(QString::number(record.zuoBianJu()));
    // Showing a template never changes it: only the user's click sets the feed direction.
    const bool vertical = record.jinZhiFangXiang() == TDanJuCanShu::FeedDirection::Vertical;
    (vertical ? RadioButton4 : RadioButton3)->setChecked(true);
    showValue(UpDown5, record.sxrPostJianJu());
    showValue(UpDown6, record.jinEJianJu());
    showValue(UpDown7, record.fxrPostJianJu());
}

void DesignerPage::Init_CheckBoxes(ItemGroup group)
{
    const QList<QCheckBox *> &boxes = group == ItemGroup::Sxr ? m_sxrBoxes : m_fxrBoxes;
    for (int n = 1; n <= boxes.size(); ++n) {
        boxes.at(n - 1)->setText(QStringLiteral("内容%1").arg(n, 2, 10, QLatin1Char('0')));
        boxes.at(n - 1)->setEnabled(false);
    }
}

void DesignerPage::captionCheckBoxes(ItemGroup group)
{
    const QList<QCheckBox *> &boxes = group == ItemGroup::Sxr ? m_sxrBoxes : m_fxrBoxes;
    const TDanJuCanShu &record = m_document.record();
    const int count = std::min(m_paper->labelCount(group), BoxCount - 1);
    for (int k = 1; k <= count; ++k) {
        boxes.at(k)->setText(DesignerRecord::name(record, {group, k}));
        boxes.at(k)->setEnabled(true);
    }
    if (m_paper->hasPostRow(group)) {
        boxes.at(0)->setText(DesignerRecord::name(record, ItemRef::post(group)));
        boxes.at(0)->setEnabled(true);
    }
}

void DesignerPage::itemBoxClick(ItemRef ref)
{
    if (!m_document.isOpen())
        return;
    m_paper->bringBack(ref);
    if (ref.group == ItemGroup::Sxr && ref.k == 2) {
        const ItemLabel *label = m_paper->label(ref);
        emit positionText(DesignerGeometry::positionText(label->pos(), m_paper->scale()) + label->text());
    }
}

void DesignerPage::Button12Click()
{
    if (!m_document.isOpen())
        return;
    m_paper->clearLabels(ItemGroup::Sxr);
    Tselectfield_dj(m_module, fieldNames(*m_module.khzl), m_document.record(), this).exec();
    showGroupAgain(ItemGroup::Sxr);
    other_canShu_To_PingMu();
    emit autoPrinterChanged(m_document.record().autoPrinter());
    fillFromRecord();
}

void DesignerPage::Button1Click()
{
    if (!m_document.isOpen())
        return;
    m_paper->clearLabels(ItemGroup::Fxr);
    TfxrprintField(m_module, fieldNames(*m_module.me), m_document.record(), this).exec();
    showGroupAgain(ItemGroup::Fxr);
    fillFromRecord();
}

void DesignerPage::Button6Click()
{
    if (!m_document.isOpen())
        return;
    m_paper->clearLiuYan();
    Tliuyanw(m_module, m_document, this).exec();
    m_paper->Create_LiuYan_Memo();
    fillFromRecord();
}

void DesignerPage::set_tbClick()
{
    if (!m_document.isOpen())
        return;
    m_paper->endDrag();
    Ttbw(m_module, m_document.record(), *m_paper->tuBiao(), this).exec();
    m_paper->endDrag();
}

void DesignerPage::Memo2DblClick(LiuYanMemo *memo)
{
    Tsetliuyan(m_module, m_document, *memo, this).exec();
}

void DesignerPage::showGroupAgain(ItemGroup group)
{
    Init_CheckBoxes(group);
    m_paper->createLabels(group);
    captionCheckBoxes(group);
}

void DesignerPage::saveTree()
{
    QString error;
    if (!m_tree.save(&error))
        m_module.ShowMessage_jd(QStringLiteral("保存单据类型列表出错！\n") + error);
}

void DesignerPage::treeItemRenamed(QTreeWidgetItem *item)
{
    m_tree.rename(treeIndex(item), item->text(0));
    if (item == m_openItem)
        m_document.rename(item->text(0));
}

void DesignerPage::N24Click()
{
    QTreeWidgetItem *selected = TreeView3->currentItem();
    m_tree.add(treeIndex(selected));
    const QSignalBlocker quiet(TreeView3);
    QTreeWidgetItem *parent = selected ? selected->parent() : nullptr;
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView3);
    item->setText(0, TemplateTree::newDocumentName);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
}

void DesignerPage::MenuItem2Click()
{
    QTreeWidgetItem *selected = TreeView3->currentItem();
    if (!selected)
        return;
    m_tree.remove(treeIndex(selected));
    for (const QTreeWidgetItem *open = m_openItem; open; open = open->parent()) {
        if (open == selected)
            m_openItem = nullptr;
    }
    delete selected;
}

void DesignerPage::MenuItem3Click()
{
    QTreeWidgetItem *selected = TreeView3->currentItem();
    if (!selected || selected->parent())
        return;
    const QString file = platform::Prompter::instance().openFileName(
        TemplateMessages::pictureDialogTitle, QString(), TemplateMessages::pictureFilter + QStringLiteral("|*.jpg"));
    if (file.isEmpty())
        return;
    QString error;
    if (!BackgroundPicture::replace(selected->text(0), file, &error)) {
        m_module.ShowMessage_jd(QStringLiteral("设置背景图片出错！\n") + error);
        return;
    }
    TreeView3Click();
}

void DesignerPage::BitBtn9Click()
{
    QTreeWidgetItem *found = treeItem(m_tree.find(Edit11->text()));
    if (!found)
        return;
    TreeView3->setCurrentItem(found);
    TreeView3Click();
}

bool DesignerPage::saveTemplate()
{
    if (!m_document.isOpen()) {
        m_module.ShowMessage_jd(TemplateMessages::forResult({TemplateDocument::Error::NoDocument, {}, {}, -1}));
        return false;
    }
    const std::optional<qint32> left = TemplateDocument::parseOffset(ZuoBianJuEdit->text());
    const std::optional<qint32> top = TemplateDocument::parseOffset(ShangBianJuEdit->text());
    if (!left || !top) {
        m_module.ShowMessage_jd(TemplateMessages::offsetsNotNumbers);
        return false;
    }
    TDanJuCanShu &record = m_document.record();
    record.setZuoBianJu(*left);
    record.setShangBianJu(*top);
    m_paper->LabelToXincs();
    const TemplateDocument::Result result = m_document.saveRecord();
    if (!result.ok()) {
        m_module.ShowMessage_jd(TemplateMessages::forResult(result));
        return false;
    }
    QString error;
    if (!m_paper->Save_LiuYan(&error)) {
        m_module.ShowMessage_jd(QStringLiteral("保存留言出错！\n") + error);
        return false;
    }
    saveTree();
    return true;
}

void DesignerPage::pageShown()
{
    m_paper->xinfenCenter();
    fillFromRecord();
}

void DesignerPage::fillFromRecord()
{
    if (!m_document.isOpen())
        return;
    FilledWaybill filled = waybill();
    const DatasetRecords record(*m_module.khzl);
    const DatasetRecords sender(*m_module.me);
    // Missing fields and unreadable photos are the print run's to report, not every move's.
    if (WaybillFiller::fill(filled, m_document, record, &sender, QDateTime::currentDateTime()).filled)
        m_paper->showFilled(filled);
    else
        m_paper->showDesignTexts();
}

FilledWaybill DesignerPage::waybill() const
{
    return m_paper->waybill();
}

void DesignerPage::UpDown1Click()
{
    if (!m_document.isOpen())
        return;
    m_document.record().setChangDu(UpDown1->value());
    m_paper->paperSizeChanged();
}

void DesignerPage::UpDown2Click()
{
    if (!m_document.isOpen())
        return;
    m_document.record().setGaoDu(UpDown2->value());
    m_paper->paperSizeChanged();
}

void DesignerPage::UpDown5Click()
{
    if (!m_document.isOpen())
        return;
    m_document.record().setSxrPostJianJu(UpDown5->value());
    m_paper->pitchChanged(ItemGroup::Sxr);
}

void DesignerPage::UpDown6Click()
{
    if (m_document.isOpen())
        m_document.record().setJinEJianJu(UpDown6->value());
}

void DesignerPage::UpDown7Click()
{
    if (!m_document.isOpen())
        return;
    m_document.record().setFxrPostJianJu(UpDown7->value());
    m_paper->pitchChanged(ItemGroup::Fxr);
}

void DesignerPage::RadioButton3Click() { setFeedDirection(TDanJuCanShu::FeedDirection::Horizontal); }

void DesignerPage::RadioButton4Click() { setFeedDirection(TDanJuCanShu::FeedDirection::Vertical); }

QString DesignerPage::zuoBianJuText() const { return ZuoBianJuEdit->text(); }

QString DesignerPage::shangBianJuText() const { return ShangBianJuEdit->text(); }

void DesignerPage::setOffsetTexts(const QString &zuoBianJu, const QString &shangBianJu)
{
    ZuoBianJuEdit->setText(zuoBianJu);
    ShangBianJuEdit->setText(shangBianJu);
}

void DesignerPage::chooseFeedDirection(TDanJuCanShu::FeedDirection direction)
{
    (direction == TDanJuCanShu::FeedDirection::Vertical ? RadioButton4 : RadioButton3)->setChecked(true);
    setFeedDirection(direction);
}

void DesignerPage::setFeedDirection(TDanJuCanShu::FeedDirection direction)
{
    if (!m_document.isOpen())
        return;
    m_document.record().setJinZhiFangXiang(direction);
    m_document.record().setAutoPrinter(true);
    emit autoPrinterChanged(true);
}

void DesignerPage::ComboBox_PaperChange()
{
    if (!m_document.isOpen())
        return;
    const QSize size = PaperSizes::size(ComboBox_Paper->currentText()).value_or(PaperSizes::fallbackSize);
    showValue(UpDown1, size.width());
    showValue(UpDown2, size.height());
    UpDown1Click();
    UpDown2Click();
}

} // namespace jianjie::templates::ui
