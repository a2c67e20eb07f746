#pragma once

#include "DesignerSurface.h"
#include "ItemLabel.h"

#include <QHash>
#include <QScrollArea>
#include <QUndoStack>

#include <array>

class QLabel;

namespace jianjie::templates {
class FilledWaybill;
class TemplateDocument;
}

namespace jianjie::templates::ui {

class PaperPanel;

// The paper of the open template at its designer scale, centred in a scroll box, with one label
// per item line and postal digit over the background picture. Labels are dragged with the mouse
// and nudged with the arrow keys; every move and font change writes the record at once and is
// an undo command. The labels show what the record holds; only their font styles go beyond it.
class PaperView : public QScrollArea, public DesignerSurface
{
    Q_OBJECT

public:
    explicit PaperView(QWidget *parent = nullptr);

    // Sizes the paper, shows the picture and builds the labels of both groups.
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
    // Set_Post_Kuang_Visible
    void setPostFramesVisible(bool visible);
    // Copies positions, colours and counts from the labels into the record.
    void LabelToXincs();
    void xinfenCenter();
    // Each item shows its field name, each digit its number; second lines are hidden.
    void showDesignTexts();
    // The texts of a filled form, with the second lines where filling broke items.
    void showFilled(const FilledWaybill &waybill);

    bool hasTemplate() const { return m_document != nullptr; }
    double scale() const;
    PaperPanel *paper() const { return m_panel; }
    QUndoStack *undoStack() { return &m_undo; }
    int labelCount(ItemGroup group) const;
    bool hasPostRow(ItemGroup group) const;
    // nullptr when there is no such label.
    ItemLabel *label(ItemRef ref, ItemLabel::Line line = ItemLabel::Line::First, int digit = 1) const;

    TDanJuCanShu &record() override;
    void showPosition(ItemRef ref) override;
    QFont shownStyle(ItemRef ref) const override;
    void showFont(ItemRef ref, const QFont &style) override;

signals:
    // For the second panel of the status bar.
    void positionText(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Labels
    {
        QList<ItemLabel *> first;
        QList<ItemLabel *> second;
        QList<ItemLabel *> digits;
    };

    void Label1MouseDown(ItemLabel *label, QPoint at);
    void Label1MouseMove(ItemLabel *label, QPoint at);
    void Label1MouseUp();
    void SxrPostLabelMouseMove(ItemLabel *label, QPoint at);
    void SxrPostLabelMouseUp();
    void fxrPostLabelMouseMove(ItemLabel *label, QPoint at);
    void fxrPostLabelMouseUp();
    void label1djDblClick(ItemLabel *label);
    void Panel_xfMouseMove();
    void nudge(ItemLabel *label, QPoint steps);

    ItemLabel *makeLabel(ItemRef ref, ItemLabel::Line line, const QString &text);
    void moveRow(ItemLabel *label, QPoint at);
    void endDrag();
    void applyFont(ItemRef ref);
    void showItemPosition(ItemRef ref);
    // The record's position of an item whose first line stands where it does now.
    TDanJuCanShu::Point takenPosition(ItemRef ref) const;
    Labels &labels(ItemGroup group) { return m_labels[size_t(group)]; }
    const Labels &labels(ItemGroup group) const { return m_labels[size_t(group)]; }

    TemplateDocument *m_document = nullptr;
    QWidget *m_canvas;
    PaperPanel *m_panel;
    std::array<Labels, 2> m_labels;
    QList<QLabel *> m_frames;
    bool m_framesWanted = false;
    QHash<ItemRef, QFont> m_styles;
    QUndoStack m_undo;

    bool m_dragging = false;
    QPoint m_grab;
    ItemRef m_dragRef;
    TDanJuCanShu::Point m_dragFrom;
};

} // namespace jianjie::templates::ui
