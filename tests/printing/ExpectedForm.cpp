/*
 * Builds the list of texts a filled form should print, with their places in paper millimetres and
 * their sizes, straight from the numbers of the template record, so tests can compare it with what
 * a print run drew. The six postal-code digits of recipient and sender come first, then the amount
 * boxes of a remittance form, then the recipient items in order, then the sender items.
 */
#include "ExpectedForm.h"

#include "DesignerScale.h"

#include <cmath>

using namespace Qt::StringLiterals;
using namespace jianjie::templates;

namespace jianjie::test {

QList<ExpectedText> expectedForm(const TemplateDocument &document, const QVariantMap &record,
                                 const QVariantMap &sender)
{
    const TemplateRecord &r = document.record();
    const double s = document.scale();
    // Designer pixels are divided by the scale, the margins are kept in tenths and added as
    // millimetres, and the sum is taken from printer millimetres to paper millimetres.
    const auto at = [&](double x, double y) {
        return QPointF((x / s + r.zuoBianJu() / 10.0) * paperMmPerPrinterMm,
                       (y / s + r.shangBianJu() / 10.0) * paperMmPerPrinterMm);
    };
    // Doubles get up to 15 significant digits in 'g' style, so 12.5 reads "12.5" and not a rounded
    // or zero-padded form.
    const auto textOf = [](const QVariant &value) {
        return value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'g', 15) : value.toString();
    };

    QList<ExpectedText> form;
    // Each digit box is pitch × s / 10 designer pixels after the one before it. `mid` gives an
    // empty string past the end, so a short code still yields six entries. Nothing is added if the
    // block has no field or the values lack it.
    const auto digits = [&](const TemplateRecord::PostBlock &post, int pitch, const QVariantMap &values) {
        if (post.fieldName.isEmpty() || !values.contains(post.fieldName))
            return;
        const QString code = values.value(post.fieldName).toString();
        for (int n = 0; n < 6; ++n)
            form.append({code.mid(n, 1), at(post.pos.x + n * pitch * s / 10, post.pos.y), post.font.size});
    };
    digits(r.sxrPost(), r.sxrPostJianJu(), record);
    digits(r.fxrPost(), r.fxrPostJianJu(), sender);

    if (document.name().contains(u"汇款单") && record.contains(u"金额小写"_s)) {
        // hknumber1 (hundredths) rightmost; the sign sits 3 pixels left of its box.
        QString amount = QString::number(record.value(u"金额小写"_s).toDouble(), 'f', 2).remove(u'.');
        // A leading zero is dropped, so 0.5 becomes "050" and then "50".
        if (amount.startsWith(u'0'))
            amount.remove(0, 1);
        const int pitch = DesignerScale::round(r.jinEJianJu() * s / 10);
        // Box m counts from the right, and box 9 sits at the record's x. For "1250", m = 1 puts
        // '0' at x + 8 pitches and m = 4 puts '1' at x + 5 pitches.
        const auto boxX = [&](int m) { return r.jinEPos().x + (9 - m) * pitch; };
        for (int m = 1; m <= amount.size(); ++m)
            form.append({amount.mid(amount.size() - m, 1), at(boxX(m), r.jinEPos().y), r.jinEFontSize()});
        // The sign goes in the first free box to the left, so "1250" puts it in box 5. It is added
        // only while fewer than nine boxes are used.
        if (amount.size() < 9)
            form.append({u"￥"_s, at(boxX(int(amount.size()) + 1) - 3, r.jinEPos().y), r.jinEFontSize()});
    }

    for (int k = 1; k <= r.sxrCount(); ++k) {
        // Recipient items are skipped when missing or null. Sender items below are skipped only
        // when missing, so a null sender value still yields an empty text.
        if (record.contains(r.sxrName(k)) && !record.value(r.sxrName(k)).isNull())
            form.append({textOf(record.value(r.sxrName(k))), at(r.sxrPos(k).x, r.sxrPos(k).y), r.sxrFont(k).size});
    }
    for (int k = 1; k <= r.fxrCount(); ++k) {
        if (sender.contains(r.fxrName(k)))
            form.append({textOf(sender.value(r.fxrName(k))), at(r.fxrPos(k).x, r.fxrPos(k).y), r.fxrFont(k).size});
    }
    return form;
}

} // namespace jianjie::test
