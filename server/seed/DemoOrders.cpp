/*
 * Generates count demo order rows for the records table from one fixed-seed Random. For each order
 * it draws an area, a customer kind, an address, contact details, goods, payment, shipping state
 * and a classification, then lays the values out in the order of the column list. Every draw
 * advances the shared generator, so adding, removing or reordering a draw shifts all later rows,
 * and draws that depend on a branch are taken only inside it. Order dates spread evenly over a
 * fixed span, and each record number joins the date with a per-day counter.
 */
#include "DemoOrders.h"

#include "ChineseAmount.h"
#include "ReferenceData.h"
#include "SeedTables.h"

#include <QDate>

namespace jianjie::seed {

using namespace Qt::StringLiterals;
using server::DateTimeText;
using server::Value;
using server::ValueRow;

namespace {

// SplitMix64 with a fixed seed: the same orders on every machine and every run.
class Random {
public:
    // n must be positive. The 64-bit draw is reduced modulo n, so the result lies in 0..n−1.
    int below(int n) { return int(next() % quint64(n)); }
    // True for draws 0..p−1 out of 100, so percent(25) holds about a quarter of the time.
    bool percent(int p) { return below(100) < p; }
    // The list must not be empty; one draw picks an index into it.
    template <typename T>
    const T &pick(const QList<T> &list) { return list.at(below(int(list.size()))); }
    // Draws one digit per character and keeps leading zeros, which is what tracking and phone
    // number tails need.
    QString digits(int count)
    {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QChar(u'0' + below(10));
        return text;
    }

private:
    // Each call adds a fixed step to the state and mixes the sum. The state is all that carries
    // between calls, so the output depends only on how many draws came before.
    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // A fixed starting state, so every Random begins the same sequence.
    quint64 m_state = 20260104;
};

// Prices are whole cents, so totals and freight stay exact. The weight is per piece.
struct Goods {
    QString number;
    QString name;
    qint64 priceCents;
    double weightKg;
};

// industryCode is looked up in ReferenceData::industries() to fill the industry name column.
struct CompanyKind {
    QString suffix;
    QString industryCode;
};

// A tracking number is prefix followed by digits random digits, so a two-character prefix with 12
// digits gives 14 characters.
struct Express {
    QString name;
    QString prefix;
    int digits;
};

// The list is built once on first call; row generation picks from it by index.
const QList<Goods> &goods()
{
    static const QList<Goods> list{
        {u"LJ-MQ250"_s, u"西湖龙井 明前特级 250g"_s, 36800, 0.45},
        {u"TGY-QX500"_s, u"安溪铁观音 清香型 500g"_s, 19800, 0.75},
        {u"PE-SC357"_s, u"云南普洱 熟茶饼 357g"_s, 12800, 0.45},
        {u"DHP-LH300"_s, u"武夷山大红袍 礼盒装 300g"_s, 29800, 0.9},
        {u"BC-SM350"_s, u"福鼎白茶 寿眉饼 350g"_s, 15800, 0.5},
        {u"MF-YQ200"_s, u"黄山毛峰 雨前一级 200g"_s, 8800, 0.3},
        {u"ML-PX250"_s, u"茉莉花茶 飘雪 250g"_s, 5800, 0.35},
        {u"ZS-GZ200"_s, u"正山小种 红茶 罐装 200g"_s, 11800, 0.4},
        {u"ZSH-XS200"_s, u"宜兴紫砂壶 西施壶 200ml"_s, 26800, 0.6},
        {u"CJ-QH10"_s, u"青花瓷茶具套装 10件"_s, 15900, 1.8},
        {u"GD-BL300"_s, u"玻璃公道杯 300ml"_s, 3500, 0.3},
        {u"CP-ZZ60"_s, u"竹制茶盘 60×40cm"_s, 18900, 3.2},
    };
    return list;
}

// These names are repeated in the 快递公司 dictionary entries in ReferenceData.
const QList<Express> &expressCompanies()
{
    static const QList<Express> list{
        {u"顺丰速运"_s, u"SF1"_s, 12}, {u"中通快递"_s, u"75"_s, 12}, {u"圆通速递"_s, u"YT"_s, 13},
        {u"申通快递"_s, u"77"_s, 12}, {u"韵达快递"_s, u"43"_s, 13}, {u"中国邮政EMS"_s, u"11"_s, 11},
        {u"京东物流"_s, u"JD"_s, 13},
    };
    return list;
}

// Two-character surnames are included, so a person's name may run to four characters.
const QStringList surnames{
    u"王"_s, u"李"_s, u"张"_s, u"刘"_s, u"陈"_s, u"杨"_s, u"黄"_s, u"赵"_s, u"吴"_s, u"周"_s,
    u"徐"_s, u"孙"_s, u"马"_s, u"朱"_s, u"胡"_s, u"郭"_s, u"何"_s, u"高"_s, u"林"_s, u"罗"_s,
    u"郑"_s, u"梁"_s, u"谢"_s, u"宋"_s, u"唐"_s, u"许"_s, u"韩"_s, u"冯"_s, u"邓"_s, u"曹"_s,
    u"彭"_s, u"曾"_s, u"肖"_s, u"田"_s, u"董"_s, u"袁"_s, u"潘"_s, u"蒋"_s, u"蔡"_s, u"余"_s,
    u"杜"_s, u"叶"_s, u"程"_s, u"苏"_s, u"魏"_s, u"吕"_s, u"丁"_s, u"沈"_s, u"姚"_s, u"卢"_s,
    u"欧阳"_s, u"司马"_s,
};

const QStringList givenNames{
    u"伟"_s, u"芳"_s, u"娜"_s, u"秀英"_s, u"敏"_s, u"静"_s, u"丽"_s, u"强"_s,
    u"磊"_s, u"军"_s, u"洋"_s, u"勇"_s, u"艳"_s, u"杰"_s, u"娟"_s, u"涛"_s,
    u"明"_s, u"超"_s, u"秀兰"_s, u"霞"_s, u"平"_s, u"刚"_s, u"桂英"_s, u"晨"_s,
    u"浩然"_s, u"宇轩"_s, u"欣怡"_s, u"子涵"_s, u"梓萱"_s, u"一诺"_s, u"思远"_s, u"嘉怡"_s,
    u"雨桐"_s, u"志强"_s, u"建华"_s, u"海燕"_s, u"婷婷"_s, u"晓东"_s, u"文博"_s, u"佳琪"_s,
};

const QStringList nicknames{
    u"茶香悠悠"_s, u"清风明月"_s, u"小猫爱喝茶"_s, u"一叶知秋"_s, u"云淡风轻"_s, u"品茗人生"_s,
    u"静水流深"_s, u"晴天娃娃"_s, u"老茶客"_s, u"花开半夏"_s, u"tea_lover"_s, u"sunny"_s,
    u"panda"_s, u"lucky_cat"_s, u"greenleaf"_s, u"cloud"_s,
};

const QStringList streets{
    u"人民路"_s, u"解放路"_s, u"中山路"_s, u"建设路"_s, u"和平路"_s, u"新华路"_s, u"长江路"_s,
    u"黄河路"_s, u"文化路"_s, u"胜利路"_s, u"光明路"_s, u"青年路"_s, u"幸福路"_s, u"东风路"_s,
    u"工业路"_s, u"学府路"_s, u"科技路"_s, u"花园路"_s, u"迎宾大道"_s, u"滨河路"_s,
};

const QStringList compounds{
    u"阳光花园"_s, u"翠苑小区"_s, u"金色家园"_s, u"碧水湾"_s, u"锦绣华庭"_s, u"世纪新城"_s, u"桂花苑"_s,
};

const QStringList officeBuildings{
    u"金融大厦"_s, u"国际商务中心"_s, u"创业大厦"_s, u"世贸中心"_s, u"科技园"_s,
};

const QStringList brands{
    u"华信"_s, u"东方"_s, u"恒源"_s, u"金桥"_s, u"宏达"_s, u"鑫源"_s,
    u"博远"_s, u"瑞丰"_s, u"天成"_s, u"嘉禾"_s, u"新锐"_s, u"同德"_s,
};

// Every code here appears in ReferenceData::industries(), so company orders always get an industry
// name.
const QList<CompanyKind> companyKinds{
    {u"茶业有限公司"_s, u"F5225"_s}, {u"商贸有限公司"_s, u"F5211"_s},
    {u"餐饮管理有限公司"_s, u"H6210"_s}, {u"酒店管理有限公司"_s, u"H6110"_s},
    {u"网络科技有限公司"_s, u"I6513"_s}, {u"文化传媒有限公司"_s, u"L7259"_s},
    {u"电子有限公司"_s, u"C3922"_s}, {u"服饰有限公司"_s, u"C1819"_s},
};

// Three-digit prefixes; eight random digits are added to make an 11-digit mobile.
const QStringList mobilePrefixes{
    u"130"_s, u"131"_s, u"132"_s, u"133"_s, u"135"_s, u"136"_s, u"137"_s, u"138"_s, u"139"_s, u"150"_s,
    u"151"_s, u"152"_s, u"155"_s, u"156"_s, u"158"_s, u"159"_s, u"166"_s, u"177"_s, u"180"_s, u"181"_s,
    u"186"_s, u"187"_s, u"188"_s, u"189"_s, u"191"_s, u"198"_s, u"199"_s,
};

const QStringList buyerMessages{
    u"请尽快发货，谢谢！"_s, u"工作日白天不在家，请放门卫"_s, u"送人的，包装好一点"_s,
    u"不要放快递柜"_s, u"请发顺丰，运费差价已补"_s, u"发票抬头写公司名称"_s,
    u"请附一张手写贺卡：生日快乐"_s, u"收货前请先电话联系"_s,
};

const QStringList remarks{
    u"老客户，赠送试饮装两包"_s, u"已开发票，随货寄出"_s, u"上次退过货，发货前核对品名"_s,
    u"大客户，优先发货"_s, u"缺货，已与买家沟通延迟三天发货"_s,
};

// Provinces far from the shop's depots pay the higher flat rate.
const QStringList remoteProvinces{
    u"新疆维吾尔自治区"_s, u"内蒙古自治区"_s, u"甘肃省"_s, u"海南省"_s,
};

// Linear search for the code, returning the most specific (fourth) name. An empty or unknown code
// gives an empty string, which the row stores as null.
QString industryName(const QString &code)
{
    for (const Industry &industry : ReferenceData::industries()) {
        if (industry.code == code)
            return industry.names[3];
    }
    return {};
}

// A branch of the classification dictionary under `top`; festival gifts only in their season.
QStringList classificationUnder(Random &random, const QString &top, const QDate &day)
{
    // January–February selects 春节, August–September selects 中秋, and any other month gives an empty
    // string, which no four-level branch matches.
    const QString festival = day.month() <= 2 ? u"春节"_s : day.month() >= 8 && day.month() <= 9 ? u"中秋"_s : QString();
    QList<QStringList> branches;
    for (const QStringList &branch : ReferenceData::classifications()) {
        // Branches of one to three levels are always kept. Four-level branches are kept only when
        // their last level is the current festival. Each top level has its own one-level branch,
        // so the pick never sees an empty list.
        if (branch.first() == top && (branch.size() < 4 || branch.last() == festival))
            branches << branch;
    }
    return random.pick(branches);
}

// Empty text is stored as a null value, not as an empty string.
Value textOrNull(const QString &text)
{
    return text.isEmpty() ? Value{} : Value{text};
}

// The ISO yyyy-MM-dd text is wrapped in DateTimeText rather than passed as plain text.
Value date(const QDate &day)
{
    return DateTimeText{day.toString(Qt::ISODate)};
}

// Drops one trailing 市, so 东莞市 becomes 东莞 in a company name.
QString withoutTrailingCity(const QString &name)
{
    return name.endsWith(u'市') ? name.chopped(1) : name;
}

// One roll gives 1 piece at 55%, 2 at 25%, 3 at 10%, 4 at 5% and 5 at 5%.
int quantity(Random &random)
{
    const int roll = random.below(100);
    if (roll < 55)
        return 1;
    if (roll < 80)
        return 2;
    if (roll < 90)
        return 3;
    if (roll < 95)
        return 4;
    return 5;
}

} // namespace

SeedRows DemoOrders::rows(int count, const QString &user, const QString &group)
{
    // The column names must stay in step with the order of the values pushed into each row below.
    SeedRows seed{SeedTables::records,
                  {u"数据编号"_s, u"订单编号"_s, u"买家昵称"_s, u"联系人"_s, u"公司名称"_s, u"公司类型"_s,
                   u"手机"_s, u"区号"_s, u"电话"_s, u"邮政编码"_s, u"地区"_s, u"省市"_s,
                   u"县市"_s, u"公司地址"_s, u"货号"_s, u"商品名称"_s, u"数量"_s, u"单价"_s,
                   u"运费"_s, u"金额小写"_s, u"金额大写"_s, u"重量"_s, u"付款方式"_s, u"订单日期"_s,
                   u"订单状态"_s, u"快递公司"_s, u"快递单号"_s, u"发货日期"_s, u"买家留言"_s, u"行业代码"_s,
                   u"行业名称"_s, u"录入"_s, u"录入组"_s, u"录入日期"_s, u"修改"_s, u"修改日期"_s,
                   u"密级"_s, u"权限组"_s, u"数据分类1"_s, u"数据分类2"_s, u"数据分类3"_s, u"数据分类4"_s,
                   u"备注"_s, u"对勾"_s},
                  {}};

    Random random;
    const QDate firstDay(2026, 1, 4);
    // The number of days from firstDay to the last order's day.
    const int span = 177;
    QDate previousDay;
    int numberOfDay = 0;
    for (int i = 0; i < count; ++i) {
        // The first order falls on day 0 and the last on day span. For example, count 5 gives days
        // 0, 44, 88, 132 and 177.
        const int dayIndex = count > 1 ? i * span / (count - 1) : 0;
        const QDate orderDay = firstDay.addDays(dayIndex);
        // dayIndex never decreases, so orders of one day are consecutive and the counter restarts
        // at 1 when the day changes.
        numberOfDay = orderDay == previousDay ? numberOfDay + 1 : 1;
        previousDay = orderDay;

        // At most one draw per expression: the operands of an expression have no fixed order.
        const PostalArea &area = random.pick(ReferenceData::postalAreas());
        // Municipality areas list no districts, so their district stays empty.
        const QString district = area.districts.isEmpty() ? QString() : random.pick(area.districts);
        const bool company = random.percent(25);
        // The && skips the draw for companies, so about 8% of private buyers are wholesale and
        // companies never are.
        const bool wholesale = !company && random.percent(8);

        const QString street = random.pick(streets);
        // House numbers run from 1 to 298.
        const int houseNumber = 1 + random.below(298);
        QString place = street + QString::number(houseNumber) + u'号';
        QString companyName;
        QString industryCode;
        if (company) {
            const CompanyKind &kind = random.pick(companyKinds);
            const bool municipality = area.province.endsWith(u'市');
            const QString brand = random.pick(brands);
            // In a municipality the province name is used (北京市 → 北京). Elsewhere the county field,
            // which holds the city, is used (杭州市 → 杭州).
            companyName = withoutTrailingCity(municipality ? area.province : area.county) + brand + kind.suffix;
            industryCode = kind.industryCode;
            const QString building = random.pick(officeBuildings);
            // Office floors run from 2 to 26.
            const int floor = 2 + random.below(25);
            place += building + QString::number(floor) + u'楼';
        } else {
            const QString compound = random.pick(compounds);
            const int block = 1 + random.below(20);
            const int entrance = 1 + random.below(4);
            place += compound + QString::number(block) + u'幢' + QString::number(entrance) + u"单元"_s;
        }
        const int storey = 1 + random.below(18);
        const int door = 1 + random.below(4);
        // The storey and a two-digit door number form the flat, so storey 12, door 3 gives 1203室.
        place += QString::number(storey) + QString::number(door).rightJustified(2, u'0') + u'室';
        const QString address = area.province + area.county + district + place;

        const QString surname = random.pick(surnames);
        const QString person = surname + random.pick(givenNames);
        const QString nickBase = random.pick(nicknames);
        // The suffix runs from 1 to 9998.
        const QString nickname = nickBase + QString::number(1 + random.below(9998));
        const QString mobilePrefix = random.pick(mobilePrefixes);
        const QString mobile = mobilePrefix + random.digits(8);
        QString phone;
        // A landline is drawn for 90% of companies and 25% of others. It is the area code, a
        // hyphen, a first digit of 2–8 and seven more digits.
        if (random.percent(company ? 90 : 25)) {
            const int firstDigit = 2 + random.below(7);
            phone = area.areaCode + u'-' + QString::number(firstDigit) + random.digits(7);
        }
        const int orderLead = 1 + random.below(4);
        // A lead digit of 1–4 plus 17 digits gives an 18-digit number that never starts with 0.
        const QString orderNumber = QString::number(orderLead) + random.digits(17);

        const Goods &item = random.pick(goods());
        // Wholesale orders take 6–20 pieces; others follow the quantity() spread.
        const int pieces = wholesale ? 6 + random.below(15) : quantity(random);
        const qint64 goodsCents = item.priceCents * pieces;
        // Goods worth at least 99.00 ship free. Otherwise freight is 20.00 to a remote province
        // and 10.00 elsewhere, so one item at 88.00 totals 98.00, while two total 176.00.
        const qint64 freightCents = goodsCents >= 9900 ? 0 : remoteProvinces.contains(area.province) ? 2000 : 1000;
        const qint64 totalCents = goodsCents + freightCents;
        // Rounded to 0.01 kg, so 0.45 kg × 3 gives 1.35.
        const double weight = qRound(item.weightKg * pieces * 100) / 100.0;

        const int paymentRoll = random.below(100);
        // Online payment takes 85% of rolls, cash on delivery 12% and bank transfer 3%.
        const QString payment = paymentRoll < 85 ? u"在线支付"_s : paymentRoll < 97 ? u"货到付款"_s : u"银行汇款"_s;

        // Orders in the last three days of the span are still waiting to ship. Those 4–10 days
        // from the end are shipped, and older ones are signed for, with 3% returned.
        const int daysBeforeEnd = span - dayIndex;
        // Drawn for every order, so the express column is always filled and the draw count does
        // not depend on shipping.
        const Express &express = random.pick(expressCompanies());
        const bool shipped = daysBeforeEnd > 3;
        QString state = u"待发货"_s;
        if (shipped)
            state = daysBeforeEnd > 10 ? (random.percent(3) ? u"已退货"_s : u"已签收"_s) : u"已发货"_s;
        // Shipping falls on the order day or up to two days later.
        const QDate shipDay = shipped ? orderDay.addDays(random.below(3)) : QDate();
        const QString tracking = shipped ? express.prefix + random.digits(express.digits) : QString();
        const QString message = random.percent(35) ? random.pick(buyerMessages) : QString();

        QStringList classes;
        if (company)
            classes = classificationUnder(random, u"企业客户"_s, orderDay);
        else if (wholesale)
            classes = classificationUnder(random, u"批发客户"_s, orderDay);
        else
            classes = classificationUnder(random, u"零售客户"_s, orderDay);

        // The record number is yyyyMMdd plus a three-digit per-day counter, so the third order of
        // a day ends in 003. The modified date is the ship date when shipped, otherwise the order
        // date.
        ValueRow row{
            orderDay.toString(u"yyyyMMdd"_s) + QString::number(numberOfDay).rightJustified(3, u'0'),
            orderNumber,
            nickname,
            person,
            textOrNull(companyName),
            company ? u"有限责任公司"_s : u"个人"_s,
            mobile,
            area.areaCode,
            textOrNull(phone),
            area.code,
            ReferenceData::regionOf(area.province),
            area.province,
            area.county,
            address,
            item.number,
            item.name,
            qint64(pieces),
            double(item.priceCents) / 100,
            double(freightCents) / 100,
            double(totalCents) / 100,
            ChineseAmount::capitals(totalCents),
            weight,
            payment,
            date(orderDay),
            state,
            express.name,
            textOrNull(tracking),
            shipped ? date(shipDay) : Value{},
            textOrNull(message),
            textOrNull(industryCode),
            textOrNull(industryName(industryCode)),
            user,
            group,
            date(orderDay),
            user,
            date(shipped ? shipDay : orderDay),
            qint64(0),
            u"所有人"_s,
        };
        // QStringList::value gives an empty string past the end, so shallower branches fill the
        // remaining levels with null.
        for (int level = 0; level < 4; ++level)
            row << textOrNull(classes.value(level));
        const QString remark = random.percent(15) ? random.pick(remarks) : QString();
        // The remark is drawn after the classification; the last column always holds the check
        // mark.
        row << textOrNull(remark) << u"√"_s;
        seed.rows << row;
    }
    return seed;
}

} // namespace jianjie::seed
