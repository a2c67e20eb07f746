#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace jianjie::templates {

class FieldSource;
class FilledWaybill;
class TemplateDocument;

// Fills the labels of the open template from the current record and the current sender: item
// texts with the special names (年 月 日 时 分, 照片路径, 备注, 收, 标签序号, 连续1–3), the postal
// digits, the money-order amount boxes, and second lines for items that reach their wrap margin.
// A field that is missing, null or far too long never stops the fill: the rest of the form is
// filled and the report says what was wrong.
class WaybillFiller
{
public:
    // Characters kept of one value: more than a line of the widest paper can hold.
    static constexpr int MaxTextLength = 4000;

    static inline const QString photoPathName = QStringLiteral("照片路径");
    static inline const QString memoName = QStringLiteral("备注");
    static inline const QString recipientName = QStringLiteral("收");
    static inline const QString labelNumberName = QStringLiteral("标签序号");
    static inline const QString amountFieldName = QStringLiteral("金额小写");
    static inline const QString moneyOrderMark = QStringLiteral("汇款单");

    // What the fill could not put on the form, so that it will not print.
    struct Report
    {
        // False when the record dataset was closed and nothing was filled.
        bool filled = false;
        // Fields the items, the postal row, a 连续 list or the money order's amount name that the
        // record lacks; each once.
        QStringList missingRecordFields;
        // Fields the sender items or the sender postal row name that the open sender lacks.
        QStringList missingSenderFields;
        // Pictures that could not be read, amounts that do not fit the boxes.
        QStringList problems;
        // Fields of items whose text needs more lines than the item prints: the rest is cut.
        QStringList cutTexts;
        // The money order's amount is a number the boxes cannot hold.
        bool amountDoesNotFit = false;
    };

    // `sender` may be null or closed: the sender items keep what they showed and are not
    // printed. `now` gives 年 月 日 时 分.
    static Report fill(FilledWaybill &waybill, const TemplateDocument &document, const FieldSource &record,
                       const FieldSource *sender, const QDateTime &now);

    // set\连续N.dat: the parts of the joined field 连续N, one per line, "空格" for a space.
    static QString joinListPath(int n);
    // tbkong.jpg in the program folder: the photo of a record whose photo file is missing.
    static QString emptyPhotoPath();
};

} // namespace jianjie::templates
