/*
 * Builds the template designer page: a paper view that shows and edits a template's items, a
 * parameter group, one check-box group each for recipient and sender items, and a tree of template
 * names. Clicking a top-level tree node opens the template of that name in m_document and
 * refreshes every control from its record. The control handlers write straight into the open
 * record and tell the paper view; most do nothing while no template is open. Only saveTemplate
 * reads the offset edits and writes the record, message texts and tree out. fillFromRecord refills
 * the labels with a sample waybill after most changes.
 */
#include "DesignerPage.h"

#include "BackgroundPicture.h"
#include "DatasetRecords.h"
#include "DesignerGeometry.h"
#include "DesignerRecord.h"
#include "DesignerScale.h"
#include "FilledWaybill.h"
#include "ItemLabel.h"
#include "MessageMemo.h"
#include "Named.h"
#include "PaperPanel.h"
#include "PaperSizes.h"
#include "PaperView.h"
#include "Prompter.h"
#include "DataModule.h"
#include "TemplateMessages.h"
#include "SenderFieldsDialog.h"
#include "MessageCountDialog.h"
#include "RecipientFieldsDialog.h"
#include "MessageBoxDialog.h"
#include "IconDialog.h"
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
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUndoStack>
#include <QVBoxLayout>

namespace jianjie::templates::ui {

namespace {

// Each group has 16 boxes: box 0 stands for the postal row and boxes 1..15 for items 1..15, so an
// item past 15 gets no box.
constexpr int BoxCount = 16;

// Field names in the dataset's order, offered to the field dialogs.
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

// Blocking signals keeps a shown value from running valueChanged handlers such as
// paperLengthChanged, which would write the value back into the record.
void showValue(QSpinBox *spin, int value)
{
    const QSignalBlocker quiet(spin);
    spin->setValue(value);
}

// The groups below the paper keep their height; on a screen narrower than they are they
// scroll sideways, so the page never pushes the template tree out of the window.
class SidewaysScroller : public QScrollArea
{
public:
    explicit SidewaysScroller(QWidget *content)
    {
        setObjectName(QStringLiteral("ScrollBox_CanShu"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        // With no vertical bar and a fixed vertical policy, the height comes only from sizeHint,
        // which adds room for a horizontal bar when the content will scroll.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setWidget(content);
    }

    QSize sizeHint() const override { return {widget()->sizeHint().width(), neededHeight()}; }
    // A zero minimum width lets the scroller shrink below the groups' width, so the groups scroll
    // instead of squeezing the tree panel.
    QSize minimumSizeHint() const override { return {0, neededHeight()}; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        followScrollBar();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool filtered = QScrollArea::eventFilter(watched, event);
        // Other captions in the item boxes change how wide the groups are.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            followScrollBar();
        return filtered;
    }

private:
    // Content scrolls once the scroller is narrower than the content's minimum width.
    bool scrolls() const { return width() < widget()->minimumSizeHint().width(); }
    int neededHeight() const
    {
        // Records whether this hint included the bar; the field is mutable because hints are
        // worked out in const methods.
        m_hintHasScrollBar = scrolls();
        return widget()->sizeHint().height() + (m_hintHasScrollBar ? horizontalScrollBar()->sizeHint().height() : 0);
    }
    // The height last asked for may have been worked out for another width.
    void followScrollBar()
    {
        // A new height is asked for only when the answer changes. Example: widening until the
        // groups fit turns scrolls() false while the hint still had a bar, so updateGeometry drops
        // the bar's height.
        if (scrolls() != m_hintHasScrollBar)
            updateGeometry();
    }

    mutable bool m_hintHasScrollBar = false;
};

} // namespace

// All controls are built here; the template tree stays empty until loadTemplateTree fills it.
DesignerPage::DesignerPage(data::DataModule &module, QWidget *parent)
    : QWidget(parent)
    , m_module(module)
{
    buildControls();
}

// The undo history belongs to the paper view; the page only hands it out and binds undo and redo
// actions to it.
QUndoStack *DesignerPage::undoStack() const { return m_paper->undoStack(); }

void DesignerPage::buildControls()
{
    setObjectName(QStringLiteral("DesignerPage"));
    m_paper = new PaperView;
    // Position texts from the paper view are passed on as the page's own signal, and double-clicks
    // on a message box or the icon open their dialogs.
    connect(m_paper, &PaperView::positionText, this, &DesignerPage::positionText);
    connect(m_paper, &PaperView::messageBoxDoubleClicked, this, &DesignerPage::editMessageBox);
    connect(m_paper, &PaperView::iconDoubleClicked, this, &DesignerPage::adjustIcon);

    auto *groups = new QWidget;
    auto *bottom = new QHBoxLayout(groups);
    bottom->setContentsMargins(0, 0, 0, 0);
    // The parameter group keeps its natural width, while the two item groups share the remaining
    // width equally.
    bottom->addWidget(buildParameters());
    bottom->addWidget(buildItemGroup(ItemGroup::Sxr), 1);
    bottom->addWidget(buildItemGroup(ItemGroup::Fxr), 1);

    auto *left = new QVBoxLayout;
    left->addWidget(m_paper, 1);
    left->addWidget(new SidewaysScroller(groups));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left, 1);
    layout->addWidget(buildTreePanel());

    // Both actions enable and disable themselves as the stack changes.
    QAction *undo = undoStack()->createUndoAction(this, QStringLiteral("撤销"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = undoStack()->createRedoAction(this, QStringLiteral("重做"));
    redo->setShortcut(QKeySequence::Redo);
    for (QAction *action : {undo, redo}) {
        // With this context, the undo and redo shortcuts only act while focus is inside this page.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }
}

QWidget *DesignerPage::buildTreePanel()
{
    auto *panel = named(new QWidget, QStringLiteral("Panel_TreeView3"));
    panel->setFixedWidth(180);
    templateTree = named(new QTreeWidget, QStringLiteral("TreeView3"));
    templateTree->setHeaderLabel(QStringLiteral("单据类型"));
    // Renaming starts with the edit key or a click on a selected item; the finished edit arrives
    // as itemChanged and reaches treeItemRenamed.
    templateTree->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // Right-clicking the tree shows the three actions added to it below.
    templateTree->setContextMenuPolicy(Qt::ActionsContextMenu);
    const auto addMenuItem = [this](const QString &name, const QString &caption, void (DesignerPage::*handler)()) {
        auto *action = named(new QAction(caption, templateTree), name);
        connect(action, &QAction::triggered, this, handler);
        templateTree->addAction(action);
    };
    addMenuItem(QStringLiteral("N24"), QStringLiteral("增加单据"), &DesignerPage::addTemplateNode);
    addMenuItem(QStringLiteral("MenuItem2"), QStringLiteral("删除当前单据"), &DesignerPage::removeTemplateNode);
    addMenuItem(QStringLiteral("MenuItem3"), QStringLiteral("选择背景图片"), &DesignerPage::chooseBackgroundPicture);
    connect(templateTree, &QTreeWidget::itemClicked, this, &DesignerPage::templateNodeClicked);
    connect(templateTree, &QTreeWidget::itemChanged, this, &DesignerPage::treeItemRenamed);

    findEdit = named(new QLineEdit, QStringLiteral("Edit11"));
    auto *find = named(new QPushButton(QStringLiteral("查找")), QStringLiteral("BitBtn9"));
    connect(find, &QPushButton::clicked, this, &DesignerPage::findTemplate);
    // Pressing Enter in the search edit searches the same way as the button.
    connect(findEdit, &QLineEdit::returnPressed, this, &DesignerPage::findTemplate);

    auto *search = new QHBoxLayout;
    search->addWidget(findEdit, 1);
    search->addWidget(find);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(search);
    layout->addWidget(templateTree, 1);
    return panel;
}

QWidget *DesignerPage::buildParameters()
{
    auto *group = named(new QGroupBox(QStringLiteral("快递单参数调整(单位0.1mm)")), QStringLiteral("GroupBox_CanShu"));
    paperLengthBox = spinField(QStringLiteral("UpDown1"), DesignerScale::PaperMin, DesignerScale::PaperMax, 10);
    paperHeightBox = spinField(QStringLiteral("UpDown2"), DesignerScale::PaperMin, DesignerScale::PaperMax, 1);
    // These run for user edits only while showPaper and showTemplateParameters set values through
    // showValue.
    connect(paperLengthBox, &QSpinBox::valueChanged, this, &DesignerPage::paperLengthChanged);
    connect(paperHeightBox, &QSpinBox::valueChanged, this, &DesignerPage::paperHeightChanged);

    paperBox = named(new QComboBox, QStringLiteral("ComboBox_Paper"));
    // The paper names come from PaperSizes when it yields a list, and from the built-in list
    // otherwise.
    paperBox->addItems(PaperSizes::names().value_or(PaperSizes::builtInNames()));
    // No paper shows as chosen until the user picks one, and paperChosen then sets both spin
    // boxes.
    paperBox->setCurrentIndex(-1);
    connect(paperBox, &QComboBox::activated, this, &DesignerPage::paperChosen);

    auto *note = named(new QLabel(QStringLiteral("打印内容整体偏移时 位置调整")), QStringLiteral("Label_PianYi"));
    note->setStyleSheet(QStringLiteral("color: red"));
    // The offsets stay free text here; saveTemplate parses them, and a value that doesn't parse
    // stops the save.
    leftOffsetEdit = named(new QLineEdit(QStringLiteral("0")), QStringLiteral("ZuoBianJuEdit"));
    leftOffsetEdit->setToolTip(QStringLiteral("水平方向整体移动距离，向左移动数值变小，向右数值变大（单位为0.1毫米）"));
    topOffsetEdit = named(new QLineEdit(QStringLiteral("0")), QStringLiteral("ShangBianJuEdit"));
    topOffsetEdit->setToolTip(QStringLiteral("垂直方向整体移动距离，向上移动数值变小，向下数值变大（单位为0.1毫米）"));

    auto *feed = named(new QGroupBox(QStringLiteral("进纸方向")), QStringLiteral("GroupBox_JinZhi"));
    horizontalFeedButton = named(new QRadioButton(QStringLiteral("水平")), QStringLiteral("RadioButton3"));
    verticalFeedButton = named(new QRadioButton(QStringLiteral("垂直")), QStringLiteral("RadioButton4"));
    horizontalFeedButton->setChecked(true);
    // QAbstractButton::clicked is not emitted by setChecked, so only user clicks reach
    // setFeedDirection.
    connect(horizontalFeedButton, &QRadioButton::clicked, this, &DesignerPage::horizontalFeedClicked);
    connect(verticalFeedButton, &QRadioButton::clicked, this, &DesignerPage::verticalFeedClicked);
    auto *feedLayout = new QHBoxLayout(feed);
    feedLayout->addWidget(horizontalFeedButton);
    feedLayout->addWidget(verticalFeedButton);

    auto *grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("长度")), 0, 0);
    grid->addWidget(paperLengthBox, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("高度")), 0, 2);
    grid->addWidget(paperHeightBox, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("纸张")), 1, 0);
    grid->addWidget(paperBox, 1, 1, 1, 3);
    grid->addWidget(note, 2, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("左边距")), 3, 0);
    grid->addWidget(leftOffsetEdit, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("上边距")), 3, 2);
    grid->addWidget(topOffsetEdit, 3, 3);
    grid->addWidget(feed, 4, 0, 1, 4);
    return group;
}

QWidget *DesignerPage::buildItemGroup(ItemGroup group)
{
    const bool sxr = group == ItemGroup::Sxr;
    auto *box = named(new QGroupBox(sxr ? QStringLiteral("收信人选项") : QStringLiteral("发信人选项")),
                      sxr ? QStringLiteral("GroupBox_Sxr") : QStringLiteral("GroupBox_Fxr"));
    auto *grid = new QGridLayout(box);
    QList<QCheckBox *> &boxes = sxr ? m_recipientBoxes : m_senderBoxes;
    for (int n = 1; n <= BoxCount; ++n) {
        // Object names run sxrcheckbox01..sxrcheckbox16 and fxrcheck01..fxrcheck16.
        const QString name = (sxr ? QStringLiteral("sxrcheckbox%1") : QStringLiteral("fxrcheck%1"))
                                 .arg(n, 2, 10, QLatin1Char('0'));
        auto *check = named(new QCheckBox, name);
        check->setToolTip(QStringLiteral("内容无法显示时，单击这里"));
        // Box 01 stands for the postal row, box k + 1 for item k.
        connect(check, &QCheckBox::clicked, this, [this, group, n] { itemBoxClick({group, n - 1}); });
        // Four boxes per row: n = 6 goes to row 1, column 1.
        grid->addWidget(check, (n - 1) / 4, (n - 1) % 4);
        boxes << check;
    }
    grid->setVerticalSpacing(4);
    auto *fields = new QHBoxLayout;
    fields->addWidget(new QLabel(QStringLiteral("邮码间距")));
    if (sxr) {
        // Recipient postal pitch 10..200 in steps of 2, amount pitch 10..200, sender postal pitch
        // 0..100, all in tenths of a millimetre.
        recipientPitchBox = spinField(QStringLiteral("UpDown5"), 10, 200, 2);
        amountPitchBox = spinField(QStringLiteral("UpDown6"), 10, 200, 1);
        connect(recipientPitchBox, &QSpinBox::valueChanged, this, &DesignerPage::recipientPitchChanged);
        connect(amountPitchBox, &QSpinBox::valueChanged, this, &DesignerPage::amountPitchChanged);
        fields->addWidget(recipientPitchBox);
        fields->addWidget(new QLabel(QStringLiteral("金额间距")));
        fields->addWidget(amountPitchBox);
    } else {
        senderPitchBox = spinField(QStringLiteral("UpDown7"), 0, 100, 1);
        connect(senderPitchBox, &QSpinBox::valueChanged, this, &DesignerPage::senderPitchChanged);
        fields->addWidget(senderPitchBox);
    }
    fields->addStretch(1);
    // The recipient's three buttons get a row of their own, so the groups fit a 1366 pixel screen.
    auto *buttons = sxr ? new QHBoxLayout : fields;
    if (sxr) {
        auto *icon = named(new QPushButton(QStringLiteral("设置图标")), QStringLiteral("set_tb"));
        auto *messages = named(new QPushButton(QStringLiteral("设置留言")), QStringLiteral("Button6"));
        messages->setToolTip(QStringLiteral("设置留言数量"));
        connect(icon, &QPushButton::clicked, this, &DesignerPage::adjustIcon);
        connect(messages, &QPushButton::clicked, this, &DesignerPage::setMessageCount);
        buttons->addStretch(1);
        buttons->addWidget(icon);
        buttons->addWidget(messages);
    }
    auto *define = named(new QPushButton(QStringLiteral("定义选项")), sxr ? QStringLiteral("Button12") : QStringLiteral("Button1"));
    define->setToolTip(sxr ? QStringLiteral("定义收信人打印内容") : QStringLiteral("定义发信人打印内容"));
    connect(define, &QPushButton::clicked, this, sxr ? &DesignerPage::chooseRecipientFields : &DesignerPage::chooseSenderFields);
    buttons->addWidget(define);
    // The pitch row sits in grid row 4, below the four rows of boxes; the recipient's button row
    // goes in row 5.
    grid->addLayout(fields, BoxCount / 4, 0, 1, 4);
    if (sxr)
        grid->addLayout(buttons, BoxCount / 4 + 1, 0, 1, 4);
    // Boxes start disabled with placeholder captions until a template is opened.
    resetItemBoxes(group);
    return box;
}

void DesignerPage::loadTemplateTree()
{
    QString error;
    m_tree.load(&error);
    // fillTree then mirrors whatever nodes m_tree holds after loading.
    fillTree();
}

void DesignerPage::fillTree()
{
    // Blocking signals keeps new items' texts from reaching treeItemRenamed as renames.
    const QSignalBlocker quiet(templateTree);
    templateTree->clear();
    // clear deletes every item, so the pointer to the open template's item is dropped.
    m_openItem = nullptr;
    QList<QTreeWidgetItem *> parents;
    for (const settings::TreeLine &node : m_tree.nodes()) {
        // parents[d] is the latest item at depth d, and a node at depth d hangs under parents[d −
        // 1]. A node's depth may be at most one more than the previous node's depth. Example:
        // depths 0, 1, 1, 0 give A, B under A, C under A, then D at top level.
        auto *item = node.depth == 0 ? new QTreeWidgetItem(templateTree) : new QTreeWidgetItem(parents.at(node.depth - 1));
        item->setText(0, node.text);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        parents.resize(node.depth);
        parents << item;
    }
    templateTree->expandAll();
}

// The position in depth-first order, the order fillTree created items from m_tree.nodes().
// m_tree's rename, add and remove take this index. Returns −1 for null or an unknown item; in a
// tree of A(B, C), D, D is 3.
int DesignerPage::treeIndex(const QTreeWidgetItem *item) const
{
    int index = 0;
    for (QTreeWidgetItemIterator it(templateTree); *it; ++it, ++index) {
        if (*it == item)
            return index;
    }
    return -1;
}

// Inverse of treeIndex: a negative index or one past the last item gives null.
QTreeWidgetItem *DesignerPage::treeItem(int index) const
{
    QTreeWidgetItemIterator it(templateTree);
    for (int i = 0; *it && i < index; ++i)
        ++it;
    return index >= 0 ? *it : nullptr;
}

void DesignerPage::openDefaultTemplate()
{
    const std::optional<QString> name = TemplateTree::defaultName();
    if (!name)
        return;
    // An unknown default name or a stale index gives null, and nothing opens.
    if (QTreeWidgetItem *item = treeItem(m_tree.defaultNode(*name))) {
        templateTree->setCurrentItem(item);
        templateNodeClicked();
    }
}

void DesignerPage::templateNodeClicked()
{
    QTreeWidgetItem *item = templateTree->currentItem();
    // Only top-level items are templates; clicks on child items and empty clicks are ignored.
    if (!item || item->parent())
        return;
    if (!openTemplate(item->text(0)))
        return;
    // The item is remembered so that renaming it also renames the open document.
    m_openItem = item;
    QString error;
    // A failure to store the default is reported, but the template stays open and the tree is
    // still saved.
    if (!TemplateTree::setDefaultName(item->text(0), &error))
        m_module.showMessage(QStringLiteral("保存默认单据出错！\n") + error);
    saveTree();
    fillFromRecord();
}

bool DesignerPage::openTemplate(const QString &name)
{
    const TemplateDocument::Result result = m_document.open(name);
    // On failure nothing on the page changes and m_openItem keeps the earlier item.
    if (!result.ok()) {
        m_module.showMessage(TemplateMessages::forResult(result));
        return false;
    }
    // Order matters: captionItemBoxes reads the label counts and postal rows that showTemplate has
    // just built from the record.
    showPaper();
    m_paper->showTemplate(m_document);
    resetItemBoxes(ItemGroup::Sxr);
    resetItemBoxes(ItemGroup::Fxr);
    captionItemBoxes(ItemGroup::Fxr);
    captionItemBoxes(ItemGroup::Sxr);
    showTemplateParameters();
    // Listeners such as the settings menu's mark learn the loaded template's auto-printer setting.
    emit autoPrinterChanged(m_document.record().autoPrinter());
    // A background picture that can't be read is reported, but the template still counts as
    // opened.
    if (!m_document.pictureError().isEmpty())
        m_module.showMessage(QStringLiteral("读取背景图片出错！\n") + m_document.pictureError());
    return true;
}

void DesignerPage::showPaper()
{
    const TemplateRecord &record = m_document.record();
    // Spin boxes are set silently, so showing a template writes nothing back into its record.
    showValue(paperLengthBox, DesignerScale::shownPaper(record.changDu()));
    showValue(paperHeightBox, DesignerScale::shownPaper(record.gaoDu()));
    showValue(amountPitchBox, record.jinEJianJu());
}

void DesignerPage::showTemplateParameters()
{
    const TemplateRecord &record = m_document.record();
    // The offsets are shown as plain numbers, the form saveTemplate parses back.
    topOffsetEdit->setText(QString::number(record.shangBianJu()));
    leftOffsetEdit->setText(QString::number(record.zuoBianJu()));
    // Showing a template never changes it: only the user's click sets the feed direction.
    const bool vertical = record.jinZhiFangXiang() == TemplateRecord::FeedDirection::Vertical;
    (vertical ? verticalFeedButton : horizontalFeedButton)->setChecked(true);
    showValue(recipientPitchBox, record.sxrPostJianJu());
    showValue(amountPitchBox, record.jinEJianJu());
    showValue(senderPitchBox, record.fxrPostJianJu());
}

void DesignerPage::resetItemBoxes(ItemGroup group)
{
    const QList<QCheckBox *> &boxes = group == ItemGroup::Sxr ? m_recipientBoxes : m_senderBoxes;
    for (int n = 1; n <= boxes.size(); ++n) {
        // Captions read 内容01 to 内容16, and every box is disabled until captionItemBoxes enables the
        // ones in use.
        boxes.at(n - 1)->setText(QStringLiteral("内容%1").arg(n, 2, 10, QLatin1Char('0')));
        boxes.at(n - 1)->setEnabled(false);
    }
}

void DesignerPage::captionItemBoxes(ItemGroup group)
{
    const QList<QCheckBox *> &boxes = group == ItemGroup::Sxr ? m_recipientBoxes : m_senderBoxes;
    const TemplateRecord &record = m_document.record();
    // Capped at 15 because box 0 is the postal row: with 20 labels, only boxes 1..15 get captions.
    const int count = std::min(m_paper->labelCount(group), BoxCount - 1);
    for (int k = 1; k <= count; ++k) {
        boxes.at(k)->setText(DesignerRecord::name(record, {group, k}));
        boxes.at(k)->setEnabled(true);
    }
    // The postal box is enabled only when the paper shows a postal row for this group.
    if (m_paper->hasPostRow(group)) {
        boxes.at(0)->setText(DesignerRecord::name(record, ItemRef::post(group)));
        boxes.at(0)->setEnabled(true);
    }
}

void DesignerPage::itemBoxClick(ItemRef ref)
{
    if (!m_document.isOpen())
        return;
    // Moves the item back onto the paper if its line has left it.
    m_paper->bringBack(ref);
    if (ref.group == ItemGroup::Sxr && ref.k == 2) {
        const ItemLabel *label = m_paper->label(ref);
        // The status line gets the item's position and then its text. Example: position (50, 3) at
        // scale 4 reads 12.50mm, .75mm.
        emit positionText(DesignerGeometry::positionText(label->pos(), m_paper->scale()) + label->text());
    }
}

void DesignerPage::chooseRecipientFields()
{
    if (!m_document.isOpen())
        return;
    // The dialog edits the record that the labels are built from, so the group's labels are
    // cleared first and rebuilt by showGroupAgain afterwards.
    m_paper->clearLabels(ItemGroup::Sxr);
    RecipientFieldsDialog(m_module, fieldNames(*m_module.khzl), m_document.record(), this).exec();
    showGroupAgain(ItemGroup::Sxr);
    // After this dialog the parameter controls and the auto-printer mark are read from the record
    // again.
    showTemplateParameters();
    emit autoPrinterChanged(m_document.record().autoPrinter());
    fillFromRecord();
}

void DesignerPage::chooseSenderFields()
{
    if (!m_document.isOpen())
        return;
    m_paper->clearLabels(ItemGroup::Fxr);
    SenderFieldsDialog(m_module, fieldNames(*m_module.me), m_document.record(), this).exec();
    showGroupAgain(ItemGroup::Fxr);
    fillFromRecord();
}

void DesignerPage::setMessageCount()
{
    if (!m_document.isOpen())
        return;
    // Message boxes are removed before the count dialog and created again from the new count after
    // it.
    m_paper->clearMessageBoxes();
    MessageCountDialog(m_module, m_document, this).exec();
    m_paper->createMessageBoxes();
    fillFromRecord();
}

void DesignerPage::adjustIcon()
{
    if (!m_document.isOpen())
        return;
    // Any drag in the paper view is ended both before the modal dialog opens and after it closes.
    m_paper->endDrag();
    IconDialog(m_module, m_document.record(), *m_paper->icon(), this).exec();
    m_paper->endDrag();
}

void DesignerPage::editMessageBox(MessageMemo *memo)
{
    // Modal dialog for one message box, opened by a double-click on it in the paper view.
    MessageBoxDialog(m_module, m_document, *memo, this).exec();
}

void DesignerPage::showGroupAgain(ItemGroup group)
{
    // Order matters: boxes get placeholders, labels are built from the record, then the boxes in
    // use are captioned.
    resetItemBoxes(group);
    m_paper->createLabels(group);
    captionItemBoxes(group);
}

void DesignerPage::saveTree()
{
    QString error;
    if (!m_tree.save(&error))
        m_module.showMessage(QStringLiteral("保存单据类型列表出错！\n") + error);
}

void DesignerPage::treeItemRenamed(QTreeWidgetItem *item)
{
    // The store renames the node at the widget item's depth-first index; the open document is
    // renamed only when that node is the open template's node.
    m_tree.rename(treeIndex(item), item->text(0));
    if (item == m_openItem)
        m_document.rename(item->text(0));
}

void DesignerPage::addTemplateNode()
{
    QTreeWidgetItem *selected = templateTree->currentItem();
    // The store gets the selected index, or −1 when nothing is selected.
    m_tree.add(treeIndex(selected));
    const QSignalBlocker quiet(templateTree);
    QTreeWidgetItem *parent = selected ? selected->parent() : nullptr;
    // The widget item is added as the last child of the selected item's parent, or at top level.
    // Signals are blocked so its caption isn't taken for a rename.
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(templateTree);
    item->setText(0, TemplateTree::newDocumentName);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
}

void DesignerPage::removeTemplateNode()
{
    QTreeWidgetItem *selected = templateTree->currentItem();
    if (!selected)
        return;
    // The node is removed from the store by its index while the item still exists, since treeIndex
    // needs it in the tree.
    m_tree.remove(treeIndex(selected));
    // Walks up from the open item; if it is the removed item or lies beneath it, the pointer is
    // cleared before delete frees the whole subtree.
    for (const QTreeWidgetItem *open = m_openItem; open; open = open->parent()) {
        if (open == selected)
            m_openItem = nullptr;
    }
    delete selected;
}

void DesignerPage::chooseBackgroundPicture()
{
    QTreeWidgetItem *selected = templateTree->currentItem();
    // Pictures belong to templates, so only a selected top-level node takes one.
    if (!selected || selected->parent())
        return;
    const QString file = platform::Prompter::instance().openFileName(
        TemplateMessages::pictureDialogTitle, QString(), TemplateMessages::pictureFilter + QStringLiteral("|*.jpg"));
    // An empty name means the user cancelled.
    if (file.isEmpty())
        return;
    QString error;
    if (!BackgroundPicture::replace(selected->text(0), file, &error)) {
        m_module.showMessage(QStringLiteral("设置背景图片出错！\n") + error);
        return;
    }
    // Opens the selected template again so the new picture shows.
    templateNodeClicked();
}

void DesignerPage::findTemplate()
{
    // A name that isn't found gives an index that maps to null, and nothing changes.
    QTreeWidgetItem *found = treeItem(m_tree.find(findEdit->text()));
    if (!found)
        return;
    templateTree->setCurrentItem(found);
    templateNodeClicked();
}

bool DesignerPage::saveTemplate()
{
    if (!m_document.isOpen()) {
        // The result is built by hand with a NoDocument error so that the usual message text is
        // shown.
        m_module.showMessage(TemplateMessages::forResult({TemplateDocument::Error::NoDocument, {}, {}, -1}));
        return false;
    }
    const std::optional<qint32> left = TemplateDocument::parseOffset(leftOffsetEdit->text());
    const std::optional<qint32> top = TemplateDocument::parseOffset(topOffsetEdit->text());
    // Both offsets must parse before anything is written to the record.
    if (!left || !top) {
        m_module.showMessage(TemplateMessages::offsetsNotNumbers);
        return false;
    }
    TemplateRecord &record = m_document.record();
    // The record keeps these offsets even if a later step fails.
    record.setZuoBianJu(*left);
    record.setShangBianJu(*top);
    // Runs on the paper view before the record is saved.
    m_paper->LabelToXincs();
    // Each failing step reports its error and stops the steps after it; true only when the record,
    // the message texts and the tree were all saved.
    const TemplateDocument::Result result = m_document.saveRecord();
    if (!result.ok()) {
        m_module.showMessage(TemplateMessages::forResult(result));
        return false;
    }
    QString error;
    if (!m_paper->saveMessageTexts(&error)) {
        m_module.showMessage(QStringLiteral("保存留言出错！\n") + error);
        return false;
    }
    saveTree();
    return true;
}

void DesignerPage::pageShown()
{
    // The paper view's xinfenCenter runs first, then the labels are refilled.
    m_paper->xinfenCenter();
    fillFromRecord();
}

void DesignerPage::fillFromRecord()
{
    if (!m_document.isOpen())
        return;
    // The sample starts from the paper's current waybill and is filled from the datasets
    // m_module.khzl and m_module.me at the current time.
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

void DesignerPage::paperLengthChanged()
{
    if (!m_document.isOpen())
        return;
    // The spin value goes straight into the record, and the paper view then redraws its size.
    m_document.record().setChangDu(paperLengthBox->value());
    m_paper->paperSizeChanged();
}

void DesignerPage::paperHeightChanged()
{
    if (!m_document.isOpen())
        return;
    m_document.record().setGaoDu(paperHeightBox->value());
    m_paper->paperSizeChanged();
}

void DesignerPage::recipientPitchChanged()
{
    if (!m_document.isOpen())
        return;
    m_document.record().setSxrPostJianJu(recipientPitchBox->value());
    m_paper->pitchChanged(ItemGroup::Sxr);
}

void DesignerPage::amountPitchChanged()
{
    // The amount pitch is only stored, and the paper is not redrawn.
    if (m_document.isOpen())
        m_document.record().setJinEJianJu(amountPitchBox->value());
}

void DesignerPage::senderPitchChanged()
{
    if (!m_document.isOpen())
        return;
    m_document.record().setFxrPostJianJu(senderPitchBox->value());
    m_paper->pitchChanged(ItemGroup::Fxr);
}

void DesignerPage::horizontalFeedClicked() { setFeedDirection(TemplateRecord::FeedDirection::Horizontal); }

void DesignerPage::verticalFeedClicked() { setFeedDirection(TemplateRecord::FeedDirection::Vertical); }

QString DesignerPage::leftOffsetText() const { return leftOffsetEdit->text(); }

QString DesignerPage::topOffsetText() const { return topOffsetEdit->text(); }

// Only the edits change; the record takes these texts when saveTemplate parses them.
void DesignerPage::setOffsetTexts(const QString &zuoBianJu, const QString &shangBianJu)
{
    leftOffsetEdit->setText(zuoBianJu);
    topOffsetEdit->setText(shangBianJu);
}

void DesignerPage::chooseFeedDirection(TemplateRecord::FeedDirection direction)
{
    (direction == TemplateRecord::FeedDirection::Vertical ? verticalFeedButton : horizontalFeedButton)->setChecked(true);
    // setChecked emits no clicked signal, so the record is updated directly.
    setFeedDirection(direction);
}

void DesignerPage::setFeedDirection(TemplateRecord::FeedDirection direction)
{
    if (!m_document.isOpen())
        return;
    // Any feed choice, even the one already set, also turns on the auto printer and tells
    // listeners.
    m_document.record().setJinZhiFangXiang(direction);
    m_document.record().setAutoPrinter(true);
    emit autoPrinterChanged(true);
}

void DesignerPage::paperChosen()
{
    if (!m_document.isOpen())
        return;
    // A name with no known size falls back to PaperSizes::fallbackSize.
    const QSize size = PaperSizes::size(paperBox->currentText()).value_or(PaperSizes::fallbackSize);
    // Both boxes are set silently, then each handler runs once, so the record gets both values and
    // the paper redraws after each.
    showValue(paperLengthBox, size.width());
    showValue(paperHeightBox, size.height());
    paperLengthChanged();
    paperHeightChanged();
}

} // namespace jianjie::templates::ui
