#pragma once

#include "LabelFont.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>

namespace jianjie::templates {

class TemplateDocument;

// One text label of the designer: its text, its top-left corner in designer pixels and its size
// as the designer measures it.
struct FilledText
{
    QString text;
    QPoint pos;
    QSize size;
    bool visible = true;
    // The last fill gave it a value from the current record or sender.
    bool filled = false;

    // Sets the text and measures the label anew.
    void show(const QString &shown, const LabelFont &font);
    QRect rect() const { return {pos, size}; }
};

// Recipient or sender item k: the field it shows, its font, its first and its second line.
struct FilledItem
{
    QString fieldName;
    LabelFont font;
    FilledText line1;
    FilledText line2;
};

// A row of six postal-code digits; digit n prints at the first digit's x + (n − 1) × pitch.
struct FilledDigits
{
    bool exists = false;
    QString fieldName;
    LabelFont font;
    int pitch = 0;  // 0.1 mm
    std::array<FilledText, 6> digits;
};

// The money-order amount boxes: boxes[0] is hknumber1 (hundredths), boxes[8] hknumber9.
struct FilledAmount
{
    LabelFont font;
    std::array<FilledText, 9> boxes;
};

// A message box: its rectangle in designer pixels, its font and its text ("\n" between lines).
struct FilledMessage
{
    QRect rect;
    LabelFont font;
    QString text;

    // The lines the box shows and prints: its text wrapped at the box's width.
    QStringList lines() const;
    // Designer pixels from one printed line to the next: the point size + 6.
    int linePitch() const;
};

// The icon picture, stretched to its bounds in designer pixels.
struct FilledIcon
{
    bool visible = false;
    QRect rect;
    QImage picture;
    // The file the picture came from; empty when none did.
    QString path;
    // Why the last picture asked for could not be read; empty when it was.
    QString error;
};

// The labels of the open template, filled with a record: every printed element with its text,
// position, font and colour. Built from the template when it opens, moved by the designer,
// filled for each record and drawn by WaybillPainter on the designer, the preview and the
// printer alike.
class FilledWaybill
{
public:
    // The labels as a template opens: items show their field names, postal digits 1 to 6,
    // message boxes their texts from the files, the icon the picture set\tubiaoName names.
    static FilledWaybill build(const TemplateDocument &document);

    QString templateName;
    double scale = 0;
    // The paper panel, designer pixels.
    QSize paper;
    QImage background;

    FilledDigits sxrPost;
    FilledDigits fxrPost;
    FilledAmount amount;
    QList<FilledItem> recipients;
    QList<FilledItem> senders;
    QList<FilledMessage> messages;
    FilledIcon icon;

    // The six red frames around the recipient digits, shown only by the designer.
    bool postFramesVisible = false;
    static constexpr QSize PostFrameSize{20, 22};
    QList<QRect> postFrames() const;
};

} // namespace jianjie::templates
