/*
 * Builds the starting FilledWaybill for an opened template. Recipient and sender items show their
 * field names, and two rows of six postal digits show 1 to 6. The amount boxes start hidden,
 * message boxes come from IconAndMessages, and the icon picture is loaded when enabled. Item and
 * digit fonts are scaled by the designer scale; amount and message fonts are not. FilledText::show
 * recomputes the label size, so it runs each time a text is set.
 */
#include "FilledWaybill.h"

#include "DesignerScale.h"
#include "IconAndMessages.h"
#include "TemplateDocument.h"
#include "TextWrap.h"

namespace jianjie::templates {

namespace {

// Where a first line starts: a place off the paper is pulled back onto it.
QPoint clampedOntoPaper(TemplateRecord::Point pos, QSize paper)
{
    // Negative coordinates go to 0. A coordinate past the paper edge moves 8 pixels inside it: x
    // 900 on a 794-wide panel becomes 786. A coordinate exactly on the edge stays.
    int x = pos.x < 0 ? 0 : pos.x;
    int y = pos.y < 0 ? 0 : pos.y;
    if (x > paper.width())
        x = paper.width() - 8;
    if (y > paper.height())
        y = paper.height() - 8;
    return {x, y};
}

FilledItem buildItem(const QString &field, TemplateRecord::Point pos, const TemplateRecord::FontBlock &block,
                     double scale, QSize paper)
{
    FilledItem item;
    item.fieldName = field;
    item.font = LabelFont::scaled(block, scale);
    item.line1.pos = clampedOntoPaper(pos, paper);
    item.line1.show(field, item.font);
    // The second line goes one first-line height below the stored position, not the clamped one.
    item.line2.pos = {pos.x, pos.y + item.line1.size.height()};
    item.line2.show(QString(), item.font);
    // The second line starts empty and hidden.
    item.line2.visible = false;
    return item;
}

FilledDigits buildDigits(const TemplateRecord::PostBlock &post, int pitch, double scale)
{
    FilledDigits row;
    row.exists = !post.fieldName.isEmpty();
    row.fieldName = post.fieldName;
    row.font = LabelFont::scaled(post.font, scale);
    row.pitch = pitch;
    for (int n = 0; n < 6; ++n) {
        FilledText &digit = row.digits[size_t(n)];
        // The pitch is in 0.1 mm and is scaled like any length: pitch 80 at Coarse puts the digits
        // 16 pixels apart.
        digit.pos = {post.pos.x + DesignerScale::toPixels(pitch * n, scale), post.pos.y};
        digit.show(QString::number(n + 1), row.font);
        // A post block without a field name still gets its six digits, but they are hidden.
        digit.visible = row.exists;
    }
    return row;
}

} // namespace

void FilledText::show(const QString &shown, const LabelFont &font)
{
    text = shown;
    size = font.labelSize(shown);
}

QStringList FilledMessage::lines() const
{
    return TextWrap::lines(text, font.screenFont(), rect.width());
}

int FilledMessage::linePitch() const
{
    return font.printPoints() + 6;
}

FilledWaybill FilledWaybill::build(const TemplateDocument &document)
{
    const TemplateRecord &record = document.record();
    FilledWaybill w;
    w.templateName = document.name();
    // A scale that is not positive falls back to Coarse, so the panel and digit offsets are not
    // computed with a zero or negative factor.
    w.scale = document.scale() > 0 ? document.scale() : DesignerScale::Coarse;
    w.paper = DesignerScale::panelSize(record, w.scale);
    w.background = document.picture();

    // Items count from 1, matching the record's indexed accessors.
    for (int k = 1; k <= record.sxrCount(); ++k)
        w.recipients.append(buildItem(record.sxrName(k), record.sxrPos(k), record.sxrFont(k), w.scale, w.paper));
    for (int k = 1; k <= record.fxrCount(); ++k)
        w.senders.append(buildItem(record.fxrName(k), record.fxrPos(k), record.fxrFont(k), w.scale, w.paper));

    w.sxrPost = buildDigits(record.sxrPost(), record.sxrPostJianJu(), w.scale);
    w.fxrPost = buildDigits(record.fxrPost(), record.fxrPostJianJu(), w.scale);
    // The frames follow the recipient row only, and the flag stays off when that row has no field.
    w.postFramesVisible = record.postKuangVisible() && w.sxrPost.exists;

    // The amount font is unscaled, built from the record's font name and size with the remaining
    // three values set to 0.
    w.amount.font = LabelFont::unscaled({record.jinEFontName(), record.jinEFontSize(), 0, 0, 0});
    for (FilledText &box : w.amount.boxes) {
        // All nine boxes start on the one stored amount position, empty and hidden.
        box.pos = record.jinEPos().toQPoint();
        box.show(QString(), w.amount.font);
        box.visible = false;
    }

    w.messages = IconAndMessages::buildBoxes(document, w.paper);

    w.icon.visible = record.iconVisible();
    w.icon.rect = record.iconRect();
    // A missing or unset icon file leaves picture and path empty. A decode failure also leaves
    // them empty and records the reason in icon.error.
    if (w.icon.visible) {
        const QString path = IconAndMessages::iconPath();
        if (!path.isEmpty()) {
            if (auto picture = IconAndMessages::loadPicture(path, &w.icon.error)) {
                w.icon.picture = *picture;
                w.icon.path = path;
            }
        }
    }
    return w;
}

QList<QRect> FilledWaybill::postFrames() const
{
    QList<QRect> frames;
    if (!sxrPost.exists)
        return frames;
    // All frames share the first digit's top minus 3 and start 4 pixels left of each digit. A
    // digit at (100, 50) gets the frame at (96, 47), sized 20×22.
    const int top = sxrPost.digits[0].pos.y() - 3;
    for (const FilledText &digit : sxrPost.digits)
        frames.append(QRect(QPoint(digit.pos.x() - 4, top), PostFrameSize));
    return frames;
}

} // namespace jianjie::templates
