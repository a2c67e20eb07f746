/*
 * Shows the open template's paper in a scroll area. A canvas holds the panel, and the panel holds
 * the icon, the recipient postal frames, the item and digit labels, and the message boxes.
 * showTemplate rebuilds all of these from the TemplateDocument's record. Label drags write
 * positions into the record as they go, and endDrag then pushes one MoveItemCommand; nudges and
 * font changes also go through m_undo. Icon and message box drags bypass undo. Font styles from
 * the dialog, which the record cannot keep, live in m_styles and are merged in waybill.
 */
#include "PaperView.h"

#include "ChangeFontCommand.h"
#include "DesignerGeometry.h"
#include "DesignerRecord.h"
#include "DesignerScale.h"
#include "DragFilter.h"
#include "FilledWaybill.h"
#include "IconAndMessages.h"
#include "MessageFiles.h"
#include "MessageMemo.h"
#include "MoveItemCommand.h"
#include "NudgeItemCommand.h"
#include "PaperPanel.h"
#include "Prompter.h"
#include "TemplateDocument.h"
#include "IconImage.h"

#include <QFontInfo>
#include <QPainter>
#include <QStringEncoder>

#include <algorithm>

namespace jianjie::templates::ui {

namespace {

using Line = ItemLabel::Line;

QPixmap framePicture()
{
    QPixmap picture(DesignerGeometry::frameSize);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::red);
    // The -1 adjustment keeps the red outline's right and bottom edges inside the pixmap.
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return picture;
}

int gbkBytes(const QString &text)
{
    QStringEncoder encoder("GBK");
    // This is the length of the text encoded as GBK, in bytes, which the second-line position text
    // needs.
    return int(QByteArray(encoder.encode(text)).size());
}

// Keeps family and size from `font` and takes only bold, italic, underline and strike-out from
// `style`.
QFont withStyleOf(QFont font, const QFont &style)
{
    font.setBold(style.bold());
    font.setItalic(style.italic());
    font.setUnderline(style.underline());
    font.setStrikeOut(style.strikeOut());
    return font;
}

LabelFont memoFont(const MessageMemo &memo)
{
    LabelFont font;
    font.face = memo.font();
    // pointSize() is -1 for pixel-sized fonts, so the resolved size is used instead. The screen
    // size is set to the same value.
    font.points = font.face.pointSize() > 0 ? font.face.pointSize() : QFontInfo(font.face).pointSize();
    font.screenPoints = font.points;
    font.colour = memo.textColor();
    return font;
}

// The font element `ref` prints with; nullptr when the form has no such element.
LabelFont *printedFont(FilledWaybill &w, ItemRef ref)
{
    const bool sxr = ref.group == ItemGroup::Sxr;
    if (ref.isPost())
        return &(sxr ? w.sxrPost : w.fxrPost).font;
    QList<FilledItem> &items = sxr ? w.recipients : w.senders;
    // Slot k sits at index k - 1. A k beyond the waybill's items gives nullptr.
    return ref.k <= items.size() ? &items[ref.k - 1].font : nullptr;
}

} // namespace

PaperView::PaperView(QWidget *parent)
    : QScrollArea(parent)
    , m_canvas(new QWidget)
    , m_panel(new PaperPanel(m_canvas))
    , m_icon(new IconImage(m_panel))
{
    setObjectName(QStringLiteral("ScrollBox2"));
    // The scroll area takes the canvas. Because the canvas is not resizable, it keeps the size
    // xinfenCenter gives it, and scroll bars appear when the panel is larger than the view.
    setWidget(m_canvas);
    setWidgetResizable(false);
    for (int n = 0; n < DesignerGeometry::DigitCount; ++n) {
        auto *frame = new QLabel(m_panel);
        // Frames are named from Image2 upward and stay hidden until setPostFramesVisible shows
        // them.
        frame->setObjectName(QStringLiteral("Image%1").arg(n + 2));
        frame->setPixmap(framePicture());
        frame->resize(DesignerGeometry::frameSize);
        frame->hide();
        m_frames << frame;
    }
    m_icon->hide();
    connect(m_icon->mouse(), &DragFilter::pressed, this, &PaperView::iconPressed);
    connect(m_icon->mouse(), &DragFilter::moved, this, &PaperView::iconDragged);
    connect(m_icon->mouse(), &DragFilter::released, this, &PaperView::iconReleased);
    connect(m_icon->mouse(), &DragFilter::doubleClicked, this, &PaperView::openIconDialog);
    connect(m_panel, &PaperPanel::mouseMoved, this, &PaperView::paperHovered);
}

// With no document open, the coarse scale is used.
double PaperView::scale() const { return m_document ? m_document->scale() : DesignerScale::Coarse; }

// A document must be open.
TemplateRecord &PaperView::record() { return m_document->record(); }

int PaperView::labelCount(ItemGroup group) const { return int(labels(group).first.size()); }

bool PaperView::hasPostRow(ItemGroup group) const { return !labels(group).digits.isEmpty(); }

ItemLabel *PaperView::label(ItemRef ref, ItemLabel::Line line, int digit) const
{
    const Labels &group = labels(ref.group);
    const QList<ItemLabel *> &list = line == Line::First ? group.first : line == Line::Second ? group.second : group.digits;
    // Digits are numbered from 1 and item lines use ref.k, so label(ref, Line::Digit, 1) is the
    // first digit. An index out of range gives nullptr.
    const int index = (line == Line::Digit ? digit : ref.k) - 1;
    return index >= 0 && index < list.size() ? list.at(index) : nullptr;
}

void PaperView::showTemplate(TemplateDocument &document)
{
    // The pending drag is ended while m_document is still the old one, because endDrag reads its
    // record.
    endDrag();
    m_document = &document;
    // Styles belong to the previous template's items.
    m_styles.clear();
    m_panel->setPicture(document.picture());
    // The panel is sized before labels are made, so createLabels clamps them into the new paper.
    m_panel->resize(DesignerScale::panelSize(document.record(), document.scale()));
    showUnprintable();
    clearLabels(ItemGroup::Sxr);
    clearLabels(ItemGroup::Fxr);
    const TemplateRecord &rec = document.record();
    m_icon->setGeometry(rec.iconRect());
    m_icon->setVisible(rec.iconVisible());
    if (rec.iconVisible())
        loadIconFile();
    // Recipient labels are created last, so as later siblings they stack above the sender labels.
    createLabels(ItemGroup::Fxr);
    createLabels(ItemGroup::Sxr);
    createMessageBoxes();
    setPostFramesVisible(rec.postKuangVisible());
    xinfenCenter();
}

void PaperView::clearLabels(ItemGroup group)
{
    endDrag();
    // Any drag ends before the labels are deleted. The undo history is dropped whenever a group's
    // labels are rebuilt.
    m_undo.clear();
    Labels &old = labels(group);
    for (const QList<ItemLabel *> *list : {&old.first, &old.second, &old.digits})
        qDeleteAll(*list);
    old = {};
    if (group == ItemGroup::Sxr)
        setPostFramesVisible(m_framesWanted);
}

void PaperView::createLabels(ItemGroup group)
{
    clearLabels(group);
    const TemplateRecord &rec = record();
    const QSize paper = m_panel->size();
    Labels &made = labels(group);
    const int count = DesignerRecord::count(rec, group);
    for (int k = 1; k <= count; ++k) {
        const ItemRef ref{group, k};
        made.first << makeLabel(ref, Line::First, DesignerRecord::name(rec, ref));
        // Second lines stay hidden until showFilled gives them text.
        made.second << makeLabel(ref, Line::Second, QString());
        made.second.last()->hide();
        // The font is applied before positioning, because a right-edge item's left side depends on
        // the label's width.
        applyFont(ref);
        showPosition(ref);
        ItemLabel *first = made.first.last();
        const QPoint clamped = DesignerGeometry::clampedIntoPaper(first->pos(), paper);
        // A label off the paper is moved back on screen only. The record keeps its old position
        // until a drag, nudge, bringBack or LabelToXincs writes one.
        if (clamped != first->pos()) {
            first->move(clamped);
            made.second.last()->move(clamped.x(), clamped.y() + first->height());
        }
    }
    const ItemRef post = ItemRef::post(group);
    if (DesignerRecord::hasPostRow(rec, group)) {
        for (int n = 1; n <= DesignerGeometry::DigitCount; ++n)
            made.digits << makeLabel(post, Line::Digit, QString::number(n));
        applyFont(post);
        showPosition(post);
    }
    if (group == ItemGroup::Sxr)
        setPostFramesVisible(m_framesWanted);
}

ItemLabel *PaperView::makeLabel(ItemRef ref, ItemLabel::Line line, const QString &text)
{
    auto *label = new ItemLabel(ref, line, m_panel);
    // The panel's white palette, filled by the label's own background.
    label->setPalette(m_panel->palette());
    label->setShownText(text);
    label->show();
    connect(label, &ItemLabel::pressed, this, [this, label](QPoint at) { itemPressed(label, at); });
    connect(label, &ItemLabel::doubleClicked, this, [this, label] { label1djDblClick(label); });
    connect(label, &ItemLabel::nudged, this, [this, label](QPoint steps) { nudge(label, steps); });
    // Item lines go to itemDragged, which moves only first lines. Digits go to the row handlers,
    // which move the whole row.
    if (line != Line::Digit) {
        connect(label, &ItemLabel::moved, this, [this, label](QPoint at) { itemDragged(label, at); });
        connect(label, &ItemLabel::released, this, &PaperView::itemReleased);
    } else if (ref.group == ItemGroup::Sxr) {
        connect(label, &ItemLabel::moved, this, [this, label](QPoint at) { recipientPostDragged(label, at); });
        connect(label, &ItemLabel::released, this, &PaperView::recipientPostReleased);
    } else {
        connect(label, &ItemLabel::moved, this, [this, label](QPoint at) { senderPostDragged(label, at); });
        connect(label, &ItemLabel::released, this, &PaperView::senderPostReleased);
    }
    return label;
}

void PaperView::applyFont(ItemRef ref)
{
    const auto block = DesignerRecord::font(record(), ref);
    // If no style was chosen, value() gives a default QFont, so every style flag is cleared.
    QFont font = withStyleOf(m_panel->font(), m_styles.value(ref));
    // An empty face name or a size that does not convert to a positive screen size keeps the panel
    // font's value.
    if (!block.faceName.isEmpty())
        font.setFamily(block.faceName);
    if (const int size = DesignerGeometry::screenPointSize(block.size, scale()); size > 0)
        font.setPointSize(size);
    const QColor colour(block.red, block.green, block.blue);
    const Labels &group = labels(ref.group);
    const QList<ItemLabel *> shown = ref.isPost() ? group.digits : QList<ItemLabel *>{label(ref), label(ref, Line::Second)};
    for (ItemLabel *each : shown) {
        // Item labels can be missing, for example a second line of a k the group has no label for.
        if (!each)
            continue;
        each->setFont(font);
        each->setTextColor(colour);
        // The size follows the new font, so showPosition can use the right width.
        each->adjustSize();
    }
}

void PaperView::showPosition(ItemRef ref)
{
    const TemplateRecord &rec = record();
    const auto pos = DesignerRecord::position(rec, ref);
    if (ref.isPost()) {
        const QList<ItemLabel *> &digits = labels(ref.group).digits;
        const qint32 pitch = DesignerRecord::pitch(rec, ref.group);
        for (int n = 1; n <= digits.size(); ++n) {
            // Each digit's left edge is computed from the row's x, its number and the group's
            // pitch. The recipient frames follow their digits.
            const int left = DesignerGeometry::digitLeft(pos.x, n, pitch, scale());
            digits.at(n - 1)->move(left, pos.y);
            if (ref.group == ItemGroup::Sxr)
                m_frames.at(n - 1)->move(DesignerGeometry::frameTopLeft(left, pos.y));
        }
        return;
    }
    ItemLabel *first = label(ref);
    if (!first)
        return;
    // For items stored by their right edge, x is that edge. For example, x = 300 with a label 80
    // wide puts the left edge at 220.
    const int left = DesignerRecord::storesRightEdge(rec, ref) ? pos.x - first->width() : pos.x;
    first->move(left, pos.y);
    if (ItemLabel *second = label(ref, Line::Second))
        second->move(left, pos.y + first->height() + DesignerRecord::lineGap(rec, ref));
}

QFont PaperView::shownStyle(ItemRef ref) const { return m_styles.value(ref); }

void PaperView::showFont(ItemRef ref, const QFont &style)
{
    // The style is kept beside the record, then font and position are re-applied because the width
    // may have changed.
    m_styles.insert(ref, style);
    applyFont(ref);
    showPosition(ref);
}

// The reverse of showPosition: the stored position of what is shown now. For a postal row it is
// the first digit's position, so the row must have digits; an item must have a first label.
TemplateRecord::Point PaperView::takenPosition(ItemRef ref) const
{
    if (ref.isPost()) {
        const QPoint first = labels(ref.group).digits.constFirst()->pos();
        return {first.x(), first.y()};
    }
    const ItemLabel *first = label(ref);
    const int x = DesignerRecord::storesRightEdge(m_document->record(), ref) ? first->x() + first->width() : first->x();
    return {x, first->y()};
}

void PaperView::showItemPosition(ItemRef ref)
{
    const ItemLabel *shown = ref.isPost() ? label(ref, Line::Digit, 1) : label(ref);
    if (shown)
        emit positionText(DesignerGeometry::positionText(shown->pos(), scale()));
}

void PaperView::itemPressed(ItemLabel *label, QPoint at)
{
    m_dragging = true;
    // A null m_dragFree marks a label drag, so endDrag will push a MoveItemCommand.
    m_dragFree = nullptr;
    m_grab = at;
    m_dragRef = label->ref();
    // The stored position at press time becomes the undo target.
    m_dragFrom = DesignerRecord::position(record(), m_dragRef);
    // A press on a second line only shows its position. itemDragged ignores moves of second lines.
    if (label->line() == Line::Second) {
        emit positionText(DesignerGeometry::secondLinePositionText(label->ref().k, gbkBytes(label->text()),
                                                                   label->pos(), scale()));
    } else if (label->line() == Line::First) {
        showItemPosition(label->ref());
    }
}

void PaperView::itemDragged(ItemLabel *label, QPoint at)
{
    if (!m_dragging || label->line() != Line::First)
        return;
    // `at` and m_grab are both in label coordinates, so their difference is the pointer's travel
    // since the press.
    label->move(label->pos() + at - m_grab);
    const ItemRef ref = label->ref();
    // The record is updated during the drag; showPosition then re-places both lines from it.
    DesignerRecord::setPosition(record(), ref, takenPosition(ref));
    showPosition(ref);
    showItemPosition(ref);
}

void PaperView::itemReleased() { endDrag(); }

void PaperView::moveRow(ItemLabel *label, QPoint at)
{
    if (!m_dragging)
        return;
    const ItemRef ref = label->ref();
    // The delta is the same whichever digit was grabbed, so it moves the first digit and the row
    // follows.
    const QPoint first = labels(ref.group).digits.constFirst()->pos() + at - m_grab;
    DesignerRecord::setPosition(record(), ref, {first.x(), first.y()});
    showPosition(ref);
    showItemPosition(ref);
}

void PaperView::recipientPostDragged(ItemLabel *label, QPoint at) { moveRow(label, at); }

void PaperView::recipientPostReleased() { endDrag(); }

void PaperView::senderPostDragged(ItemLabel *label, QPoint at) { moveRow(label, at); }

void PaperView::senderPostReleased() { endDrag(); }

// A move over bare paper ends any drag in progress.
void PaperView::paperHovered() { endDrag(); }

void PaperView::endDrag()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    // Free drags of the icon or a message box push no command.
    if (m_dragFree) {
        m_dragFree = nullptr;
        return;
    }
    const auto to = DesignerRecord::position(record(), m_dragRef);
    // A press and release in the same place leaves no undo step.
    if (to != m_dragFrom)
        m_undo.push(new MoveItemCommand(*this, m_dragRef, m_dragFrom, to, QStringLiteral("移动项目")));
}

void PaperView::label1djDblClick(ItemLabel *label)
{
    endDrag();
    // Second lines have no font of their own.
    if (label->line() == Line::Second)
        return;
    const ItemRef ref = label->ref();
    const ItemLabel *shown = ref.isPost() ? this->label(ref, Line::Digit, 1) : label;
    const auto before = DesignerRecord::font(record(), ref);
    platform::FontChoice initial{shown->font(), shown->textColor()};
    // The dialog starts from the stored size rather than the scaled screen size, when one is
    // stored.
    if (before.size > 0)
        initial.font.setPointSize(before.size);
    bool ok = false;
    const platform::FontChoice chosen = platform::Prompter::instance().chooseFont(initial, &ok);
    if (!ok)
        return;
    auto after = before;
    // QString::left cuts by characters. Fields not set here keep their stored values.
    after.faceName = chosen.font.family().left(TemplateRecord::FaceNameBytes);
    after.size = chosen.font.pointSize() > 0 ? chosen.font.pointSize() : QFontInfo(chosen.font).pointSize();
    after.red = chosen.color.red();
    after.green = chosen.color.green();
    after.blue = chosen.color.blue();
    // The command carries both the record font and the dialog's font, so undo restores the style
    // too.
    m_undo.push(new ChangeFontCommand(*this, ref, {before, shownStyle(ref)}, {after, chosen.font}));
}

void PaperView::nudge(ItemLabel *label, QPoint steps)
{
    if (label->line() == Line::Second)
        return;
    // A running drag is ended first so its move becomes its own undo step before the nudge.
    endDrag();
    m_undo.push(new NudgeItemCommand(*this, label->ref(), steps, scale()));
    showItemPosition(label->ref());
}

void PaperView::setUnprintableMargins(const QMarginsF &mm)
{
    m_unprintableMm = mm;
    showUnprintable();
}

void PaperView::showUnprintable()
{
    // Millimetres become tenths, rounded, and then pixels at the current scale. For example, 4.25
    // mm becomes qRound(42.5) = 43 tenths.
    const auto pixels = [this](double mm) { return DesignerScale::toPixels(qRound(mm * 10), scale()); };
    m_panel->setUnprintable(QMargins(pixels(m_unprintableMm.left()), pixels(m_unprintableMm.top()),
                                     pixels(m_unprintableMm.right()), pixels(m_unprintableMm.bottom())));
}

void PaperView::paperSizeChanged()
{
    m_panel->resize(DesignerScale::panelSize(record(), scale()));
    showUnprintable();
    xinfenCenter();
}

void PaperView::pitchChanged(ItemGroup group)
{
    // Only the postal row depends on the pitch.
    if (hasPostRow(group))
        showPosition(ItemRef::post(group));
}

void PaperView::bringBack(ItemRef ref)
{
    endDrag();
    const ItemLabel *shown = ref.isPost() ? label(ref, Line::Digit, 1) : label(ref);
    if (!shown)
        return;
    const auto from = DesignerRecord::position(record(), ref);
    // broughtBack gives a position on the paper for the shown label. Right-edge items convert it
    // back to a stored right edge.
    const QPoint back = DesignerGeometry::broughtBack(shown->pos(), m_panel->size());
    const int x = DesignerRecord::storesRightEdge(record(), ref) ? back.x() + shown->width() : back.x();
    const TemplateRecord::Point to{x, back.y()};
    if (to != from)
        m_undo.push(new MoveItemCommand(*this, ref, from, to, QStringLiteral("找回项目")));
    else
        showPosition(ref);
}

void PaperView::setPostFramesVisible(bool visible)
{
    // The wish is kept even when there is no recipient row, so createLabels and clearLabels can
    // re-apply it.
    m_framesWanted = visible;
    const bool shown = visible && hasPostRow(ItemGroup::Sxr);
    for (QLabel *frame : std::as_const(m_frames))
        frame->setVisible(shown);
    for (ItemLabel *digit : std::as_const(labels(ItemGroup::Sxr).digits))
        digit->raise();
}

// Writes what the paper shows back into the record: every label's position, its colour (face and
// size stay as stored), the counts of labels per group, each postal row, and the icon's rectangle.
void PaperView::LabelToXincs()
{
    TemplateRecord &rec = record();
    for (const ItemGroup group : {ItemGroup::Sxr, ItemGroup::Fxr}) {
        const Labels &shown = labels(group);
        for (int k = 1; k <= shown.first.size(); ++k) {
            const ItemRef ref{group, k};
            DesignerRecord::setPosition(rec, ref, takenPosition(ref));
            auto font = DesignerRecord::font(rec, ref);
            const QColor colour = shown.first.at(k - 1)->textColor();
            font.red = colour.red();
            font.green = colour.green();
            font.blue = colour.blue();
            DesignerRecord::setFont(rec, ref, font);
        }
        if (group == ItemGroup::Sxr)
            rec.setSxrCount(int(shown.first.size()));
        else
            rec.setFxrCount(int(shown.first.size()));
        if (!shown.digits.isEmpty()) {
            const ItemRef post = ItemRef::post(group);
            DesignerRecord::setPosition(rec, post, takenPosition(post));
            auto font = DesignerRecord::font(rec, post);
            const QColor colour = shown.digits.constFirst()->textColor();
            font.red = colour.red();
            font.green = colour.green();
            font.blue = colour.blue();
            DesignerRecord::setFont(rec, post, font);
        }
    }
    rec.setIconRect(m_icon->geometry());
}

void PaperView::xinfenCenter()
{
    const QSize box = viewport()->size();
    const QSize panel = m_panel->size();
    // The canvas is at least the view's size and 4 pixels larger than the panel, so a panel bigger
    // than the view can be scrolled to its edges.
    m_canvas->resize(std::max(box.width(), panel.width() + 4), std::max(box.height(), panel.height() + 4));
    m_panel->move(DesignerGeometry::centred(box, panel));
}

void PaperView::showDesignTexts()
{
    for (const ItemGroup group : {ItemGroup::Sxr, ItemGroup::Fxr}) {
        const Labels &shown = labels(group);
        for (int k = 1; k <= shown.first.size(); ++k) {
            const ItemRef ref{group, k};
            shown.first.at(k - 1)->setShownText(DesignerRecord::name(record(), ref));
            // Second lines stay hidden until showFilled gives them text.
            shown.second.at(k - 1)->hide();
            showPosition(ref);
        }
        for (int n = 1; n <= shown.digits.size(); ++n)
            shown.digits.at(n - 1)->setShownText(QString::number(n));
    }
}

void PaperView::showFilled(const FilledWaybill &waybill)
{
    for (const ItemGroup group : {ItemGroup::Sxr, ItemGroup::Fxr}) {
        const bool sxr = group == ItemGroup::Sxr;
        const QList<FilledItem> &items = sxr ? waybill.recipients : waybill.senders;
        const Labels &shown = labels(group);
        // Items beyond the shown labels, and labels beyond the items, are left unchanged.
        const int count = std::min(int(items.size()), int(shown.first.size()));
        for (int k = 1; k <= count; ++k) {
            const FilledItem &item = items.at(k - 1);
            ItemLabel *first = shown.first.at(k - 1);
            first->setShownText(item.line1.text);
            showPosition({group, k});
            ItemLabel *second = shown.second.at(k - 1);
            second->setShownText(item.line2.text);
            // The second line keeps the waybill's offset from the first. For example, line1 at
            // (100,50) and line2 at (100,70) put it 20 pixels below the first label.
            second->move(first->pos() + item.line2.pos - item.line1.pos);
            second->setVisible(item.line2.visible);
        }
        const FilledDigits &row = sxr ? waybill.sxrPost : waybill.fxrPost;
        for (int n = 1; n <= shown.digits.size(); ++n)
            shown.digits.at(n - 1)->setShownText(row.digits.at(size_t(n - 1)).text);
    }
    const qsizetype boxes = std::min(waybill.messages.size(), m_memos.size());
    for (qsizetype i = 0; i < boxes; ++i) {
        // Only a box whose text the fill replaced, so the others keep their caret.
        if (m_memos.at(i)->toPlainText() != waybill.messages.at(i).text)
            m_memos.at(i)->setPlainText(waybill.messages.at(i).text);
    }
    // The picture is replaced only when it is a different image.
    if (waybill.icon.picture.cacheKey() != m_icon->picture().cacheKey())
        m_icon->setPicture(waybill.icon.picture);
}

FilledWaybill PaperView::waybill() const
{
    // With no document open, this returns an empty waybill.
    if (!m_document)
        return {};
    FilledWaybill w = FilledWaybill::build(*m_document);
    // The template keeps no style; what the font dialog chose prints all the same.
    for (auto it = m_styles.cbegin(); it != m_styles.cend(); ++it) {
        if (LabelFont *font = printedFont(w, it.key()))
            font->takeStyle(it.value());
    }
    // Message boxes come from the memos as shown and typed, not from the record.
    w.messages.clear();
    for (const MessageMemo *memo : m_memos)
        w.messages.append({memo->geometry(), memoFont(*memo), memo->toPlainText()});
    // The icon is taken from the control, including an unsaved drag.
    w.icon.rect = m_icon->geometry();
    w.icon.picture = m_icon->picture();
    w.icon.path = m_icon->path();
    return w;
}

void PaperView::createMessageBoxes()
{
    clearMessageBoxes();
    const int count = record().messageBoxCount();
    for (int k = 1; k <= count; ++k) {
        // placeBox gives the rectangle and font of box k on a paper of the panel's size.
        const FilledMessage box = IconAndMessages::placeBox(*m_document, k, m_panel->size());
        auto *memo = new MessageMemo(k, m_panel);
        memo->setGeometry(box.rect);
        memo->setFont(box.font.screenFont());
        memo->setTextColor(box.font.colour);
        connect(memo->mouse(), &DragFilter::pressed, this, [this, memo](QPoint at) { messageBoxPressed(memo, at); });
        connect(memo->mouse(), &DragFilter::moved, this, [this, memo](QPoint at) { messageBoxDragged(memo, at); });
        connect(memo->mouse(), &DragFilter::released, this, &PaperView::messageBoxReleased);
        connect(memo->mouse(), &DragFilter::doubleClicked, this, [this, memo] { editMessageBox(memo); });
        memo->show();
        m_memos << memo;
    }
    // Texts come from the message files of this template's name, keyed by box number.
    loadMessageTexts();
}

void PaperView::loadMessageTexts()
{
    for (MessageMemo *memo : std::as_const(m_memos))
        memo->setPlainText(MessageFiles::text(m_document->name(), memo->k()));
}

bool PaperView::saveMessageTexts(QString *error) const
{
    QStringList texts;
    // Texts are saved in box order, 1 to the count.
    for (const MessageMemo *memo : m_memos)
        texts << memo->toPlainText();
    return MessageFiles::save(m_document->name(), texts, error);
}

void PaperView::clearMessageBoxes()
{
    endDrag();
    qDeleteAll(m_memos);
    m_memos.clear();
}

// Boxes are numbered from 1. Anything out of range gives nullptr.
MessageMemo *PaperView::messageBox(int k) const { return k >= 1 && k <= m_memos.size() ? m_memos.at(k - 1) : nullptr; }

void PaperView::loadIconFile()
{
    const QString path = IconAndMessages::iconPath();
    // An empty path or a failed load clears the path and keeps whatever picture the icon had.
    const std::optional<QImage> picture = path.isEmpty() ? std::nullopt : IconAndMessages::loadPicture(path);
    if (!picture) {
        m_icon->setPath(QString());
        return;
    }
    m_icon->setPicture(*picture);
    m_icon->setPath(path);
}

void PaperView::startFreeDrag(QWidget *control, QPoint at)
{
    // Any label drag is finished first. Setting m_dragFree stops endDrag from pushing a command
    // for this drag.
    endDrag();
    m_dragging = true;
    m_grab = at;
    m_dragFree = control;
    emit positionText(DesignerGeometry::positionText(control->pos(), scale()));
}

bool PaperView::moveFree(QWidget *control, QPoint at)
{
    // A move is ignored unless this control is the one being dragged.
    if (!m_dragging || m_dragFree != control)
        return false;
    control->move(control->pos() + at - m_grab);
    emit positionText(DesignerGeometry::positionText(control->pos(), scale()));
    return true;
}

void PaperView::messageBoxPressed(MessageMemo *memo, QPoint at) { startFreeDrag(memo, at); }

void PaperView::messageBoxDragged(MessageMemo *memo, QPoint at)
{
    if (moveFree(memo, at))
        record().setMessageBoxPos(memo->k(), {memo->x(), memo->y()});
}

void PaperView::messageBoxReleased() { endDrag(); }

void PaperView::editMessageBox(MessageMemo *memo)
{
    endDrag();
    emit messageBoxDoubleClicked(memo);
}

void PaperView::iconPressed(QPoint at) { startFreeDrag(m_icon, at); }

// The icon's rectangle reaches the record only through LabelToXincs.
void PaperView::iconDragged(QPoint at) { moveFree(m_icon, at); }

void PaperView::iconReleased() { endDrag(); }

void PaperView::openIconDialog()
{
    endDrag();
    emit iconDoubleClicked();
}

void PaperView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // The panel is re-centred whenever the view changes size.
    xinfenCenter();
}

} // namespace jianjie::templates::ui
