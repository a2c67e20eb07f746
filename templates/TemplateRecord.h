#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace jianjie::templates {

// The waybill template record: one block of 19,448 bytes, read and written whole, with typed
// access to every field at its offset. Bytes that no setter touches, reserved areas included,
// stay exactly as they were read.
//
// A template file is input from disk and may be damaged, so every getter clamps what it reads
// (the bytes keep the stored value until a setter writes the field):
// - item counts into 0..ItemSlots, the message box count into 0..MessageSlots;
// - positions, offsets, pitches and wrap settings into -ValueLimit..ValueLimit;
// - paper lengths, widths and heights into 0..ValueLimit;
// - font sizes into 0..FontSizeLimit, colour parts into 0..255;
// - short strings to their slot (a length byte beyond the slot reads as the whole slot);
//   an invalid GBK sequence reads as U+FFFD, a lead byte cut off by the length is dropped.
// Setters clamp into the same ranges. Slots are numbered from 1; a slot number out of range
// reads as the default value and writes nothing.
class TemplateRecord
{
public:
    static constexpr qsizetype Size = 19448;
    static constexpr int ItemSlots = 60;
    static constexpr int MessageSlots = 30;
    static constexpr qint32 ValueLimit = 100000;
    static constexpr qint32 FontSizeLimit = 1000;
    // Text limits in GBK bytes when writing; face names and postal field names keep to the
    // 20 the program always stored, although their slots would hold 23.
    static constexpr int ItemNameBytes = 30;
    static constexpr int FaceNameBytes = 20;
    static constexpr int PostNameBytes = 20;
    static constexpr int DuiQiBytes = 20;

    // A position in designer pixels.
    struct Point
    {
        qint32 x = 0;
        qint32 y = 0;
        QPoint toQPoint() const { return {x, y}; }
        bool operator==(const Point &) const = default;
    };

    // Face, size in points and colour of one printed element; the style is never stored.
    struct FontBlock
    {
        QString faceName;
        qint32 size = 0;
        qint32 red = 0;
        qint32 green = 0;
        qint32 blue = 0;
        bool operator==(const FontBlock &) const = default;
    };

    // A postal-code digit row: first digit's position, the field that supplies the code (empty:
    // no row) and the digits' font.
    struct PostBlock
    {
        Point pos;
        QString fieldName;
        FontBlock font;
        bool operator==(const PostBlock &) const = default;
    };

    // Wrapping of one item: margin from the paper's right edge in 0.1 mm, and the gap between
    // the first and the second line in designer pixels.
    struct ZheHang
    {
        qint32 margin = 0;
        qint32 gap = 0;
        bool operator==(const ZheHang &) const = default;
    };

    enum class FeedDirection { Horizontal = 0, Vertical = 1 };

    enum class TextStore {
        Stored,
        Cut,     // stored, shortened at a character boundary to fit the slot
        NotGbk,  // nothing stored: GBK cannot hold the text
        NoSlot,  // nothing stored: slot number out of range
    };

    static inline const QString leftAligned = QStringLiteral("左齐");
    static inline const QString centred = QStringLiteral("居中");
    static inline const QString rightAligned = QStringLiteral("右齐");

    // All zeros: no items, no paper size.
    TemplateRecord();
    // nullopt unless exactly Size bytes.
    static std::optional<TemplateRecord> fromBytes(QByteArrayView bytes);
    const QByteArray &bytes() const { return m_bytes; }
    bool operator==(const TemplateRecord &) const = default;

    Point sxrPos(int k) const;
    bool setSxrPos(int k, Point pos);
    QString sxrName(int k) const;
    TextStore setSxrName(int k, const QString &field);
    int sxrCount() const;
    void setSxrCount(int count);
    FontBlock sxrFont(int k) const;
    TextStore setSxrFont(int k, const FontBlock &font);
    ZheHang sxrZheHang(int k) const;
    bool setSxrZheHang(int k, ZheHang wrap);
    // One of leftAligned, centred, rightAligned, or empty.
    QString sxrDuiQi(int k) const;
    TextStore setSxrDuiQi(int k, const QString &alignment);

    Point fxrPos(int k) const;
    bool setFxrPos(int k, Point pos);
    QString fxrName(int k) const;
    TextStore setFxrName(int k, const QString &field);
    int fxrCount() const;
    void setFxrCount(int count);
    FontBlock fxrFont(int k) const;
    TextStore setFxrFont(int k, const FontBlock &font);
    ZheHang fxrZheHang(int k) const;
    bool setFxrZheHang(int k, ZheHang wrap);

    PostBlock sxrPost() const;
    TextStore setSxrPost(const PostBlock &post);
    PostBlock fxrPost() const;
    TextStore setFxrPost(const PostBlock &post);
    // Pitches of the digit rows, 0.1 mm.
    qint32 sxrPostJianJu() const;
    void setSxrPostJianJu(qint32 pitch);
    qint32 fxrPostJianJu() const;
    void setFxrPostJianJu(qint32 pitch);

    // Whole-print offsets, 0.1 mm.
    qint32 zuoBianJu() const;
    void setZuoBianJu(qint32 offset);
    qint32 shangBianJu() const;
    void setShangBianJu(qint32 offset);

    // Paper length (horizontal) and height, 0.1 mm, as stored.
    qint32 changDu() const;
    void setChangDu(qint32 length);
    qint32 gaoDu() const;
    void setGaoDu(qint32 height);
    // Any stored value other than 1 reads as Horizontal.
    FeedDirection jinZhiFangXiang() const;
    void setJinZhiFangXiang(FeedDirection direction);
    bool autoPrinter() const;
    void setAutoPrinter(bool on);

    // Money-order amount digits: leftmost box, pitch in 0.1 mm, face and point size.
    Point jinEPos() const;
    void setJinEPos(Point pos);
    qint32 jinEJianJu() const;
    void setJinEJianJu(qint32 pitch);
    QString jinEFontName() const;
    TextStore setJinEFontName(const QString &face);
    qint32 jinEFontSize() const;
    void setJinEFontSize(qint32 size);

    bool iconVisible() const;
    void setIconVisible(bool visible);
    // Icon bounds in designer pixels.
    QRect iconRect() const;
    void setIconRect(const QRect &rect);

    int messageBoxCount() const;
    void setMessageBoxCount(int count);
    Point messageBoxPos(int k) const;
    bool setMessageBoxPos(int k, Point pos);
    QSize messageBoxSize(int k) const;
    bool setMessageBoxSize(int k, QSize size);
    FontBlock messageBoxFont(int k) const;
    TextStore setMessageBoxFont(int k, const FontBlock &font);

    bool postKuangVisible() const;
    void setPostKuangVisible(bool visible);
    bool postBuLing() const;
    void setPostBuLing(bool on);

private:
    qint32 int32At(qsizetype offset) const;
    void setInt32At(qsizetype offset, qint32 value);
    qint32 clampedAt(qsizetype offset, qint32 low, qint32 high) const;
    bool flagAt(qsizetype offset) const;
    void setFlagAt(qsizetype offset, bool on);
    Point pointAt(qsizetype offset) const;
    void setPointAt(qsizetype offset, Point pos);
    QString textAt(qsizetype offset, int slotBytes) const;
    TextStore setTextAt(qsizetype offset, int slotBytes, int maxBytes, const QString &text);
    FontBlock fontAt(qsizetype offset) const;
    TextStore setFontAt(qsizetype offset, const FontBlock &font);
    PostBlock postAt(qsizetype offset) const;
    TextStore setPostAt(qsizetype offset, const PostBlock &post);
    ZheHang zheHangAt(qsizetype offset) const;
    void setZheHangAt(qsizetype offset, ZheHang wrap);

    QByteArray m_bytes;
};

} // namespace jianjie::templates
