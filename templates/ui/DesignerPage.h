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
class TDataModule1;
}

namespace jianjie::templates {
class FilledWaybill;
}

namespace jianjie::templates::ui {

class LiuYanMemo;
class PaperView;

// The page "快递单设置" of the main window: the template tree with its commands, the paper of
// the open template with its labels, and the fields and item boxes below it. The open
// template's record is the one the print commands use.
class DesignerPage : public QWidget
{
    Q_OBJECT

public:
    explicit DesignerPage(data::TDataModule1 &module, QWidget *parent = nullptr);

    // Start-up: the tree from its file, then the default template.
    void Load_TreeView_List();
    void Open_MoRen_Xinfeng_Name();
    // The tool button "保存" while this page shows; false when nothing was written.
    bool saveTemplate();
    // PageControl1Change: the paper centred again and filled from the current record.
    void pageShown();
    // SetKhZl_To_TongXunDanJu: the labels show the current record of khzl and the current
    // sender of me; while khzl is closed each item shows its field name.
    void fillFromRecord();
    // The open template as the designer shows it, typed message texts and the icon included:
    // what the print commands and the preview fill and draw.
    FilledWaybill waybill() const;

    // "左边距" and "上边距" as typed, for the print commands; the preview writes them back.
    QString zuoBianJuText() const;
    QString shangBianJuText() const;
    void setOffsetTexts(const QString &zuoBianJu, const QString &shangBianJu);
    // The feed direction buttons below the paper, as if one was clicked.
    void chooseFeedDirection(TDanJuCanShu::FeedDirection direction);

    TemplateDocument &document() { return m_document; }
    PaperView *paperView() const { return m_paper; }
    QUndoStack *undoStack() const;

signals:
    // For the second panel of the main window's status bar.
    void positionText(const QString &text);
    // The check mark of the menu item "自动设置打印机".
    void autoPrinterChanged(bool on);

private:
    void TreeView3Click();
    void N24Click();
    void MenuItem2Click();
    void MenuItem3Click();
    void BitBtn9Click();
    void UpDown1Click();
    void UpDown2Click();
    void UpDown5Click();
    void UpDown6Click();
    void UpDown7Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void ComboBox_PaperChange();
    void itemBoxClick(ItemRef ref);
    void Button12Click();
    void Button1Click();
    void Button6Click();
    void set_tbClick();
    void Memo2DblClick(LiuYanMemo *memo);

    void buildControls();
    QWidget *buildTreePanel();
    QWidget *buildParameters();
    QWidget *buildItemGroup(ItemGroup group);
    void fillTree();
    int treeIndex(const QTreeWidgetItem *item) const;
    QTreeWidgetItem *treeItem(int index) const;
    void treeItemRenamed(QTreeWidgetItem *item);
    bool OpenXinFeng_CanShu_File(const QString &name);
    void saveTree();
    void showPaper();
    void other_canShu_To_PingMu();
    void Init_CheckBoxes(ItemGroup group);
    void captionCheckBoxes(ItemGroup group);
    void showGroupAgain(ItemGroup group);
    void setFeedDirection(TDanJuCanShu::FeedDirection direction);

    data::TDataModule1 &m_module;
    TemplateDocument m_document;
    TemplateTree m_tree;
    QTreeWidgetItem *m_openItem = nullptr;

    PaperView *m_paper = nullptr;
    QTreeWidget *TreeView3 = nullptr;
    QLineEdit *Edit11 = nullptr;
    QSpinBox *UpDown1 = nullptr;
    QSpinBox *UpDown2 = nullptr;
    QSpinBox *UpDown5 = nullptr;
    QSpinBox *UpDown6 = nullptr;
    QSpinBox *UpDown7 = nullptr;
    QComboBox *ComboBox_Paper = nullptr;
    QLineEdit *ZuoBianJuEdit = nullptr;
    QLineEdit *ShangBianJuEdit = nullptr;
    QRadioButton *RadioButton3 = nullptr;
    QRadioButton *RadioButton4 = nullptr;
    QList<QCheckBox *> m_sxrBoxes;
    QList<QCheckBox *> m_fxrBoxes;
};

} // namespace jianjie::templates::ui
