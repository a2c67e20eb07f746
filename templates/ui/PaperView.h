#pragma once

#include "DesignerSurface.h"
#include "ItemLabel.h"

#include <QHash>
#include <QMargins>
#include <QScrollArea>
#include <QUndoStack>

#include <array>

class QLabel;

namespace jianjie::templates {
class FilledWaybill;
class TemplateDocument;
}

namespace jianjie::templates::ui {

class MessageMemo;
class PaperPanel;
class IconImage;

// The paper of the open template at its designer scale, centred in a scroll box, with one label
// per item line and postal digit over the background picture, the message boxes and the icon.
// Labels are dragged with the mouse and nudged with the arrow keys; every move and font change
// writes the record at once and is an undo command. The labels show what the record holds; only
// their font styles go beyond it. Message boxes hold their texts until they are saved, and the
// icon its bounds until LabelToXincs.
class PaperView : public QScrollArea, public DesignerSurface
{
    Q_OBJECT

public:
    explicit PaperView(QWidget *parent = nullptr);

    // Sizes the paper, shows the picture, builds the labels of both groups and the message
    // boxes, and places the icon.
    void showTemplate(TemplateDocument &document);
    // CreateSxrLabel / CreateFxrLabel: the group's labels anew from the record.
    void createLabels(ItemGroup group);
    // Frees the group's labels and postal digits.
    void clearLabels(ItemGroup group);
    // The paper took a new length or height from the record.
    void paperSizeChanged();
    // The group's postal pitch changed: digits 2..6 follow digit 1.
    void pitchChanged(ItemGroup group);
    // The item's check box: an item or row off the paper comes back onto it.
    void bringBack(ItemRef ref);
    // The frames around the postal digit boxes.
    void setPostFramesVisible(bool visible);
    // The printer's unprintable margins in millimetres, shown on the paper as a grey band.
    void setUnprintableMargins(const QMarginsF &mm);
    // Copies positions, colours and counts from the labels, and the icon's bounds, into the record.
    void LabelToXincs();
    void xinfenCenter();
    // Each item shows its field name, each digit its number; second lines are hidden.
    void showDesignTexts();
    // The texts of a filled form, with the second lines where filling broke items, a memo in
    // message box 1 and a record's photo in the icon.
    void showFilled(const FilledWaybill &waybill);
    // The open template as the paper shows it, to fill, print and preview: the record with the
    // message boxes as they stand, their texts as typed, and the icon where it stands. Empty
    // before a template opens.
    FilledWaybill waybill() const;
    // Ends a drag of any control; a finished item drag becomes an undo command.
    void endDrag();

    // The message boxes anew from the record, with their texts from the files.
    void createMessageBoxes();
    // Each box's text from its files.
    void loadMessageTexts();
    // Writes each box's text into its danju file.
    [[nodiscard]] bool saveMessageTexts(QString *error = nullptr) const;
    // Frees the message boxes.
    void clearMessageBoxes();
    int messageBoxCount() const { return int(m_memos.size()); }
    // Box k from 1; nullptr when there is no such box.
    MessageMemo *messageBox(int k) const;
    IconImage *icon() const { return m_icon; }
    // The picture set\tubiaoName names, if it can be read; otherwise the icon keeps its
    // picture and forgets its path.
    void loadIconFile();

    bool hasTemplate() const { return m_document != nullptr; }
    double scale() const;
    PaperPanel *paper() const { return m_panel; }
    QUndoStack *undoStack() { return &m_undo; }
    int labelCount(ItemGroup group) const;
    bool hasPostRow(ItemGroup group) const;
    // nullptr when there is no such label.
    ItemLabel *label(ItemRef ref, ItemLabel::Line line = ItemLabel::Line::First, int digit = 1) const;

    TemplateRecord &record() override;
    void showPosition(ItemRef ref) override;
    QFont shownStyle(ItemRef ref) const override;
    void showFont(ItemRef ref, const QFont &style) override;

signals:
    // For the second panel of the status bar.
    void positionText(const QString &text);
    void messageBoxDoubleClicked(MessageMemo *memo);
    void iconDoubleClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showUnprintable();
    struct Labels
    {
        QList<ItemLabel *> first;
        QList<ItemLabel *> second;
        QList<ItemLabel *> digits;
    };

    void itemPressed(ItemLabel *label, QPoint at);
    void itemDragged(ItemLabel *label, QPoint at);
    void itemReleased();
    void recipientPostDragged(ItemLabel *label, QPoint at);
    void recipientPostReleased();
    void senderPostDragged(ItemLabel *label, QPoint at);
    void senderPostReleased();
    void label1djDblClick(ItemLabel *label);
    void paperHovered();
    void nudge(ItemLabel *label, QPoint steps);
    void messageBoxPressed(MessageMemo *memo, QPoint at);
    void messageBoxDragged(MessageMemo *memo, QPoint at);
    void messageBoxReleased();
    void editMessageBox(MessageMemo *memo);
    void iconPressed(QPoint at);
    void iconDragged(QPoint at);
    void iconReleased();
    void openIconDialog();

    ItemLabel *makeLabel(ItemRef ref, ItemLabel::Line line, const QString &text);
    void moveRow(ItemLabel *label, QPoint at);
    void startFreeDrag(QWidget *control, QPoint at);
    // True when `control` is being dragged and has moved with the mouse.
    bool moveFree(QWidget *control, QPoint at);
    void applyFont(ItemRef ref);
    void showItemPosition(ItemRef ref);
    // The record's position of an item whose first line stands where it does now.
    TemplateRecord::Point takenPosition(ItemRef ref) const;
    Labels &labels(ItemGroup group) { return m_labels[size_t(group)]; }
    const Labels &labels(ItemGroup group) const { return m_labels[size_t(group)]; }

    TemplateDocument *m_document = nullptr;
    QWidget *m_canvas;
    PaperPanel *m_panel;
    QMarginsF m_unprintableMm;
    std::array<Labels, 2> m_labels;
    QList<QLabel *> m_frames;
    QList<MessageMemo *> m_memos;
    IconImage *m_icon;
    bool m_framesWanted = false;
    QHash<ItemRef, QFont> m_styles;
    QUndoStack m_undo;

    bool m_dragging = false;
    QPoint m_grab;
    ItemRef m_dragRef;
    TemplateRecord::Point m_dragFrom;
    // A message box or the icon being dragged; nullptr while an item is.
    QWidget *m_dragFree = nullptr;
};

} // namespace jianjie::templates::ui
