#pragma once

#include "ItemRef.h"
#include "TemplateDocument.h"
#include "TemplateTree.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;
class QUndoStack;

namespace jianjie::data {
class DataModule;
}

namespace jianjie::templates {
class FilledWaybill;
}

namespace jianjie::templates::ui {

class MessageMemo;
class PaperView;

// The page "快递单设置" of the main window: the template tree with its commands, the paper of
// the open template with its labels, and the fields and item boxes below it. The open
// template's record is the one the print commands use.
class DesignerPage : public QWidget
{
    Q_OBJECT

public:
    explicit DesignerPage(data::DataModule &module, QWidget *parent = nullptr);

    // Start-up: the tree from its file, then the default template.
    void loadTemplateTree();
    void openDefaultTemplate();
    // The tool button "保存" while this page shows; false when nothing was written.
    bool saveTemplate();
    // The page came into view: the paper centred again and filled from the current record.
    void pageShown();
    // The labels show the current record of khzl and the current
    // sender of me; while khzl is closed each item shows its field name.
    void fillFromRecord();
    // The open template as the designer shows it, typed message texts and the icon included:
    // what the print commands and the preview fill and draw.
    FilledWaybill waybill() const;

    // "左边距" and "上边距" as typed, for the print commands; the preview writes them back.
    QString leftOffsetText() const;
    QString topOffsetText() const;
    void setOffsetTexts(const QString &zuoBianJu, const QString &shangBianJu);
    // The feed direction buttons below the paper, as if one was clicked.
    void chooseFeedDirection(TemplateRecord::FeedDirection direction);

    TemplateDocument &document() { return m_document; }
    const TemplateDocument &document() const { return m_document; }
    PaperView *paperView() const { return m_paper; }
    QUndoStack *undoStack() const;

signals:
    // For the second panel of the main window's status bar.
    void positionText(const QString &text);
    // The check mark of the menu item "自动设置打印机".
    void autoPrinterChanged(bool on);

private:
    void templateNodeClicked();
    void addTemplateNode();
    void removeTemplateNode();
    void chooseBackgroundPicture();
    void findTemplate();
    void paperLengthChanged();
    void paperHeightChanged();
    void recipientPitchChanged();
    void amountPitchChanged();
    void senderPitchChanged();
    void horizontalFeedClicked();
    void verticalFeedClicked();
    void paperChosen();
    void itemBoxClick(ItemRef ref);
    void chooseRecipientFields();
    void chooseSenderFields();
    void setMessageCount();
    void adjustIcon();
    void editMessageBox(MessageMemo *memo);

    void buildControls();
    QWidget *buildTreePanel();
    QWidget *buildParameters();
    QWidget *buildItemGroup(ItemGroup group);
    void fillTree();
    int treeIndex(const QTreeWidgetItem *item) const;
    QTreeWidgetItem *treeItem(int index) const;
    void treeItemRenamed(QTreeWidgetItem *item);
    bool openTemplate(const QString &name);
    void saveTree();
    void showPaper();
    void showTemplateParameters();
    void resetItemBoxes(ItemGroup group);
    void captionItemBoxes(ItemGroup group);
    void showGroupAgain(ItemGroup group);
    void setFeedDirection(TemplateRecord::FeedDirection direction);

    data::DataModule &m_module;
    TemplateDocument m_document;
    TemplateTree m_tree;
    QTreeWidgetItem *m_openItem = nullptr;

    PaperView *m_paper = nullptr;
    QTreeWidget *templateTree = nullptr;
    QLineEdit *findEdit = nullptr;
    QSpinBox *paperLengthBox = nullptr;
    QSpinBox *paperHeightBox = nullptr;
    QSpinBox *recipientPitchBox = nullptr;
    QSpinBox *amountPitchBox = nullptr;
    QSpinBox *senderPitchBox = nullptr;
    QComboBox *paperBox = nullptr;
    QLineEdit *leftOffsetEdit = nullptr;
    QLineEdit *topOffsetEdit = nullptr;
    QRadioButton *horizontalFeedButton = nullptr;
    QRadioButton *verticalFeedButton = nullptr;
    QList<QCheckBox *> m_recipientBoxes;
    QList<QCheckBox *> m_senderBoxes;
};

} // namespace jianjie::templates::ui
