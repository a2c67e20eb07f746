/*
 * Holds the seed reference lists (postal areas, regions read from a TSV resource, industry codes,
 * the grouping of provinces into regions, the classification tree, dictionary values and senders)
 * and turns them into SeedRows for their tables. Each SeedRows pairs a table with a column list
 * and rows whose values follow that list. The lists are function-local statics built on first use.
 * DemoOrders draws from postalAreas, industries, classifications and regionOf, so the contents and
 * order of those lists shape the demo rows.
 */
#include "ReferenceData.h"

#include "SeedTables.h"

#include <QFile>

namespace jianjie::seed {

using namespace Qt::StringLiterals;
using server::Value;
using server::ValueRow;

namespace {

// Empty text becomes a null value so that blank cells are stored as null.
Value textOrNull(const QString &text)
{
    return text.isEmpty() ? Value{} : Value{text};
}

// Tab-separated, UTF-8, "#" lines are remarks, the first other line names the columns.
QList<Region> readRegions(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("region list %s is missing from the build", qPrintable(path));
    QList<Region> regions;
    QStringList header;
    // Splitting on '\n' leaves any '\r' of CRLF lines, which trimmed() below removes.
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &bytes : lines) {
        const QString line = QString::fromUtf8(bytes).trimmed();
        // Blank lines and # lines are skipped even before the header is found.
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList cells = line.split(u'\t');
        // The first kept line is the header. Columns are found by name, so their order in the file
        // does not matter.
        if (header.isEmpty()) {
            header = cells;
            continue;
        }
        // A missing column gives index −1 and a short line gives an index past the end.
        // QList::value returns an empty string in both cases.
        const auto cell = [&](const QString &column) { return cells.value(header.indexOf(column)).trimmed(); };
        // The fields follow Region's order: division code, province, prefecture, county, area code
        // and postcode.
        regions << Region{cell(u"行政区划代码"_s), cell(u"省市"_s), cell(u"地级市"_s),
                          cell(u"县市"_s),     cell(u"区号"_s), cell(u"邮政编码"_s)};
    }
    return regions;
}

} // namespace

const QList<PostalArea> &ReferenceData::postalAreas()
{
    // Each entry holds a postcode, province, county, area code and districts. For municipalities
    // the county field holds a district and the district list is empty; for provinces it holds the
    // city and the list names its districts.
    static const QList<PostalArea> areas{
        {u"100010"_s, u"北京市"_s, u"东城区"_s, u"010"_s, {}},
        {u"100032"_s, u"北京市"_s, u"西城区"_s, u"010"_s, {}},
        {u"100020"_s, u"北京市"_s, u"朝阳区"_s, u"010"_s, {}},
        {u"100080"_s, u"北京市"_s, u"海淀区"_s, u"010"_s, {}},
        {u"100071"_s, u"北京市"_s, u"丰台区"_s, u"010"_s, {}},
        {u"200001"_s, u"上海市"_s, u"黄浦区"_s, u"021"_s, {}},
        {u"200030"_s, u"上海市"_s, u"徐汇区"_s, u"021"_s, {}},
        {u"200120"_s, u"上海市"_s, u"浦东新区"_s, u"021"_s, {}},
        {u"201100"_s, u"上海市"_s, u"闵行区"_s, u"021"_s, {}},
        {u"200040"_s, u"上海市"_s, u"静安区"_s, u"021"_s, {}},
        {u"300041"_s, u"天津市"_s, u"和平区"_s, u"022"_s, {}},
        {u"300100"_s, u"天津市"_s, u"南开区"_s, u"022"_s, {}},
        {u"400010"_s, u"重庆市"_s, u"渝中区"_s, u"023"_s, {}},
        {u"400020"_s, u"重庆市"_s, u"江北区"_s, u"023"_s, {}},
        {u"510000"_s, u"广东省"_s, u"广州市"_s, u"020"_s, {u"天河区"_s, u"越秀区"_s, u"海珠区"_s}},
        {u"518000"_s, u"广东省"_s, u"深圳市"_s, u"0755"_s, {u"南山区"_s, u"福田区"_s, u"宝安区"_s}},
        {u"523000"_s, u"广东省"_s, u"东莞市"_s, u"0769"_s, {}},
        {u"528000"_s, u"广东省"_s, u"佛山市"_s, u"0757"_s, {u"禅城区"_s, u"南海区"_s}},
        {u"310000"_s, u"浙江省"_s, u"杭州市"_s, u"0571"_s, {u"西湖区"_s, u"拱墅区"_s, u"滨江区"_s}},
        {u"315000"_s, u"浙江省"_s, u"宁波市"_s, u"0574"_s, {u"海曙区"_s, u"鄞州区"_s}},
        {u"325000"_s, u"浙江省"_s, u"温州市"_s, u"0577"_s, {u"鹿城区"_s}},
        {u"322000"_s, u"浙江省"_s, u"义乌市"_s, u"0579"_s, {}},
        {u"210000"_s, u"江苏省"_s, u"南京市"_s, u"025"_s, {u"玄武区"_s, u"鼓楼区"_s, u"建邺区"_s}},
        {u"215000"_s, u"江苏省"_s, u"苏州市"_s, u"0512"_s, {u"姑苏区"_s, u"吴中区"_s}},
        {u"214000"_s, u"江苏省"_s, u"无锡市"_s, u"0510"_s, {u"梁溪区"_s}},
        {u"250000"_s, u"山东省"_s, u"济南市"_s, u"0531"_s, {u"历下区"_s, u"槐荫区"_s}},
        {u"266000"_s, u"山东省"_s, u"青岛市"_s, u"0532"_s, {u"市南区"_s, u"崂山区"_s}},
        {u"610000"_s, u"四川省"_s, u"成都市"_s, u"028"_s, {u"锦江区"_s, u"武侯区"_s}},
        {u"430000"_s, u"湖北省"_s, u"武汉市"_s, u"027"_s, {u"江汉区"_s, u"武昌区"_s, u"洪山区"_s}},
        {u"410000"_s, u"湖南省"_s, u"长沙市"_s, u"0731"_s, {u"岳麓区"_s, u"芙蓉区"_s}},
        {u"450000"_s, u"河南省"_s, u"郑州市"_s, u"0371"_s, {u"金水区"_s, u"二七区"_s}},
        {u"050000"_s, u"河北省"_s, u"石家庄市"_s, u"0311"_s, {u"长安区"_s, u"桥西区"_s}},
        {u"071000"_s, u"河北省"_s, u"保定市"_s, u"0312"_s, {u"竞秀区"_s}},
        {u"350000"_s, u"福建省"_s, u"福州市"_s, u"0591"_s, {u"鼓楼区"_s, u"台江区"_s}},
        {u"361000"_s, u"福建省"_s, u"厦门市"_s, u"0592"_s, {u"思明区"_s, u"湖里区"_s}},
        {u"362000"_s, u"福建省"_s, u"泉州市"_s, u"0595"_s, {u"丰泽区"_s}},
        {u"230000"_s, u"安徽省"_s, u"合肥市"_s, u"0551"_s, {u"蜀山区"_s, u"包河区"_s}},
        {u"330000"_s, u"江西省"_s, u"南昌市"_s, u"0791"_s, {u"东湖区"_s, u"红谷滩区"_s}},
        {u"710000"_s, u"陕西省"_s, u"西安市"_s, u"029"_s, {u"雁塔区"_s, u"碑林区"_s}},
        {u"110000"_s, u"辽宁省"_s, u"沈阳市"_s, u"024"_s, {u"沈河区"_s, u"皇姑区"_s}},
        {u"116000"_s, u"辽宁省"_s, u"大连市"_s, u"0411"_s, {u"中山区"_s, u"甘井子区"_s}},
        {u"130000"_s, u"吉林省"_s, u"长春市"_s, u"0431"_s, {u"南关区"_s, u"绿园区"_s}},
        {u"150000"_s, u"黑龙江省"_s, u"哈尔滨市"_s, u"0451"_s, {u"南岗区"_s, u"道里区"_s}},
        {u"030000"_s, u"山西省"_s, u"太原市"_s, u"0351"_s, {u"小店区"_s, u"迎泽区"_s}},
        {u"650000"_s, u"云南省"_s, u"昆明市"_s, u"0871"_s, {u"五华区"_s, u"盘龙区"_s}},
        {u"550000"_s, u"贵州省"_s, u"贵阳市"_s, u"0851"_s, {u"云岩区"_s, u"南明区"_s}},
        {u"530000"_s, u"广西壮族自治区"_s, u"南宁市"_s, u"0771"_s, {u"青秀区"_s, u"兴宁区"_s}},
        {u"570000"_s, u"海南省"_s, u"海口市"_s, u"0898"_s, {u"龙华区"_s, u"美兰区"_s}},
        {u"730000"_s, u"甘肃省"_s, u"兰州市"_s, u"0931"_s, {u"城关区"_s}},
        {u"010000"_s, u"内蒙古自治区"_s, u"呼和浩特市"_s, u"0471"_s, {u"新城区"_s, u"赛罕区"_s}},
        {u"830000"_s, u"新疆维吾尔自治区"_s, u"乌鲁木齐市"_s, u"0991"_s, {u"天山区"_s, u"沙依巴克区"_s}},
    };
    return areas;
}

const QList<Region> &ReferenceData::regions()
{
    // The resource is read once, on the first call; later calls return the same list.
    static const QList<Region> list = readRegions(u":/seed/regions.tsv"_s);
    return list;
}

const QList<Industry> &ReferenceData::industries()
{
    // These names are only read while the static list below is first built.
    const QString farming = u"农、林、牧、渔业"_s;
    const QString making = u"制造业"_s;
    const QString trade = u"批发和零售业"_s;
    const QString hospitality = u"住宿和餐饮业"_s;
    const QString software = u"信息传输、软件和信息技术服务业"_s;
    // names runs from the broadest level to the narrowest; DemoOrders shows names[3].
    static const QList<Industry> list{
        {u"A0111"_s, {farming, u"农业"_s, u"谷物种植"_s, u"稻谷种植"_s}},
        {u"A0112"_s, {farming, u"农业"_s, u"谷物种植"_s, u"小麦种植"_s}},
        {u"A0151"_s, {farming, u"农业"_s, u"水果种植"_s, u"仁果类和核果类水果种植"_s}},
        {u"A0164"_s, {farming, u"农业"_s, u"坚果、含油果、香料和饮料作物种植"_s, u"茶叶种植"_s}},
        {u"C1311"_s, {making, u"农副食品加工业"_s, u"谷物磨制"_s, u"稻谷加工"_s}},
        {u"C1411"_s, {making, u"食品制造业"_s, u"焙烤食品制造"_s, u"糕点、面包制造"_s}},
        {u"C1530"_s, {making, u"酒、饮料和精制茶制造业"_s, u"精制茶加工"_s, u"精制茶加工"_s}},
        {u"C1819"_s, {making, u"纺织服装、服饰业"_s, u"机织服装制造"_s, u"其他机织服装制造"_s}},
        {u"C3074"_s, {making, u"非金属矿物制品业"_s, u"陶瓷制品制造"_s, u"日用陶瓷制品制造"_s}},
        {u"C3922"_s, {making, u"计算机、通信和其他电子设备制造业"_s, u"通信设备制造"_s, u"通信终端设备制造"_s}},
        {u"F5127"_s, {trade, u"批发业"_s, u"食品、饮料及烟草制品批发"_s, u"酒、饮料及茶叶批发"_s}},
        {u"F5132"_s, {trade, u"批发业"_s, u"纺织、服装及家庭用品批发"_s, u"服装批发"_s}},
        {u"F5211"_s, {trade, u"零售业"_s, u"综合零售"_s, u"百货零售"_s}},
        {u"F5212"_s, {trade, u"零售业"_s, u"综合零售"_s, u"超级市场零售"_s}},
        {u"F5225"_s, {trade, u"零售业"_s, u"食品、饮料及烟草制品专门零售"_s, u"酒、饮料及茶叶零售"_s}},
        {u"F5232"_s, {trade, u"零售业"_s, u"纺织、服装及日用品专门零售"_s, u"服装零售"_s}},
        {u"F5234"_s, {trade, u"零售业"_s, u"纺织、服装及日用品专门零售"_s, u"化妆品及卫生用品零售"_s}},
        {u"F5292"_s, {trade, u"零售业"_s, u"货摊、无店铺及其他零售业"_s, u"互联网零售"_s}},
        {u"F5293"_s, {trade, u"零售业"_s, u"货摊、无店铺及其他零售业"_s, u"邮购及电视、电话零售"_s}},
        {u"G6020"_s, {u"交通运输、仓储和邮政业"_s, u"邮政业"_s, u"快递服务"_s, u"快递服务"_s}},
        {u"H6110"_s, {hospitality, u"住宿业"_s, u"旅游饭店"_s, u"旅游饭店"_s}},
        {u"H6210"_s, {hospitality, u"餐饮业"_s, u"正餐服务"_s, u"正餐服务"_s}},
        {u"H6231"_s, {hospitality, u"餐饮业"_s, u"饮料及冷饮服务"_s, u"茶馆服务"_s}},
        {u"I6421"_s, {software, u"互联网和相关服务"_s, u"互联网信息服务"_s, u"互联网搜索服务"_s}},
        {u"I6513"_s, {software, u"软件和信息技术服务业"_s, u"软件开发"_s, u"应用软件开发"_s}},
        {u"L7259"_s, {u"租赁和商务服务业"_s, u"商务服务业"_s, u"广告业"_s, u"其他广告服务"_s}},
        {u"P8331"_s, {u"教育"_s, u"教育"_s, u"中等教育"_s, u"普通初中教育"_s}},
        {u"Q8411"_s, {u"卫生和社会工作"_s, u"卫生"_s, u"医院"_s, u"综合医院"_s}},
        {u"R8621"_s, {u"文化、体育和娱乐业"_s, u"新闻和出版业"_s, u"出版业"_s, u"图书出版"_s}},
    };
    return list;
}

QString ReferenceData::regionOf(const QString &province)
{
    // Provinces not listed here get an empty region.
    static const QList<std::pair<QString, QStringList>> regions{
        {u"华北"_s, {u"北京市"_s, u"天津市"_s, u"河北省"_s, u"山西省"_s, u"内蒙古自治区"_s}},
        {u"东北"_s, {u"辽宁省"_s, u"吉林省"_s, u"黑龙江省"_s}},
        {u"华东"_s, {u"上海市"_s, u"江苏省"_s, u"浙江省"_s, u"安徽省"_s, u"福建省"_s, u"江西省"_s, u"山东省"_s}},
        {u"华中"_s, {u"河南省"_s, u"湖北省"_s, u"湖南省"_s}},
        {u"华南"_s, {u"广东省"_s, u"广西壮族自治区"_s, u"海南省"_s}},
        {u"西南"_s, {u"重庆市"_s, u"四川省"_s, u"贵州省"_s, u"云南省"_s, u"西藏自治区"_s}},
        {u"西北"_s, {u"陕西省"_s, u"甘肃省"_s, u"青海省"_s, u"宁夏回族自治区"_s, u"新疆维吾尔自治区"_s}},
    };
    // The first region listing the province wins; no province appears twice.
    for (const auto &[region, provinces] : regions) {
        if (provinces.contains(province))
            return region;
    }
    return {};
}

const QList<QStringList> &ReferenceData::classifications()
{
    // Each entry is a path from the top level. Every prefix of a path is also listed, before it,
    // so classificationRows yields one row per node with parents ahead of children.
    static const QList<QStringList> list{
        {u"零售客户"_s},
        {u"零售客户"_s, u"新客户"_s},
        {u"零售客户"_s, u"回头客"_s},
        {u"零售客户"_s, u"会员"_s},
        {u"零售客户"_s, u"会员"_s, u"普通会员"_s},
        {u"零售客户"_s, u"会员"_s, u"银卡会员"_s},
        {u"零售客户"_s, u"会员"_s, u"金卡会员"_s},
        {u"批发客户"_s},
        {u"批发客户"_s, u"茶叶店"_s},
        {u"批发客户"_s, u"茶楼"_s},
        {u"批发客户"_s, u"代理商"_s},
        {u"批发客户"_s, u"代理商"_s, u"省级代理"_s},
        {u"批发客户"_s, u"代理商"_s, u"市级代理"_s},
        {u"企业客户"_s},
        {u"企业客户"_s, u"办公采购"_s},
        {u"企业客户"_s, u"礼品采购"_s},
        {u"企业客户"_s, u"礼品采购"_s, u"节日礼品"_s},
        {u"企业客户"_s, u"礼品采购"_s, u"节日礼品"_s, u"春节"_s},
        {u"企业客户"_s, u"礼品采购"_s, u"节日礼品"_s, u"中秋"_s},
        {u"企业客户"_s, u"礼品采购"_s, u"商务礼品"_s},
    };
    return list;
}

SeedRows ReferenceData::postalCodes()
{
    SeedRows seed{SeedTables::postalCodes,
                  {u"邮政编码"_s, u"省市"_s, u"县市"_s, u"区号"_s, u"地级市"_s, u"行政区划代码"_s},
                  {}};
    // One output row is made for each region.
    seed.rows.reserve(regions().size());
    for (const Region &region : regions())
        seed.rows << ValueRow{textOrNull(region.postcode), region.province,          region.county,
                              textOrNull(region.areaCode), textOrNull(region.prefecture), region.divisionCode};
    return seed;
}

SeedRows ReferenceData::industryCodes()
{
    SeedRows seed{SeedTables::industryCodes,
                  {u"行业代码"_s, u"行业名称1"_s, u"行业名称2"_s, u"行业名称3"_s, u"行业名称4"_s},
                  {}};
    // One row per industry, with the code and its four names from broad to narrow.
    for (const Industry &industry : industries())
        seed.rows << ValueRow{industry.code, industry.names[0], industry.names[1], industry.names[2], industry.names[3]};
    return seed;
}

SeedRows ReferenceData::dictionary()
{
    // Each field lists its allowed values. The express, payment, state, company-type and region
    // values match those DemoOrders and regionOf write.
    static const QList<std::pair<QString, QStringList>> entries{
        {u"快递公司"_s,
         {u"顺丰速运"_s, u"中通快递"_s, u"圆通速递"_s, u"申通快递"_s, u"韵达快递"_s, u"中国邮政EMS"_s, u"京东物流"_s}},
        {u"付款方式"_s, {u"在线支付"_s, u"货到付款"_s, u"银行汇款"_s}},
        {u"订单状态"_s, {u"待发货"_s, u"已发货"_s, u"已签收"_s, u"已退货"_s}},
        {u"公司类型"_s, {u"个人"_s, u"有限责任公司"_s, u"股份有限公司"_s, u"个体工商户"_s, u"事业单位"_s}},
        {u"地区"_s, {u"华北"_s, u"东北"_s, u"华东"_s, u"华中"_s, u"华南"_s, u"西南"_s, u"西北"_s}},
    };
    SeedRows seed{SeedTables::dictionary, {u"字段名称"_s, u"字典内容"_s}, {}};
    // The field name is repeated on one row for each of its values.
    for (const auto &[field, values] : entries) {
        for (const QString &value : values)
            seed.rows << ValueRow{field, value};
    }
    return seed;
}

SeedRows ReferenceData::classificationRows()
{
    SeedRows seed{SeedTables::classifications, {u"数据分类1"_s, u"数据分类2"_s, u"数据分类3"_s, u"数据分类4"_s}, {}};
    for (const QStringList &branch : classifications()) {
        ValueRow row;
        // Shorter branches are padded with null up to four levels.
        for (int level = 0; level < 4; ++level)
            row << textOrNull(branch.value(level));
        seed.rows << row;
    }
    return seed;
}

SeedRows ReferenceData::senders()
{
    // The column names must match the value order in each row below.
    SeedRows seed{SeedTables::senders,
                  {u"店铺名称"_s, u"公司名称"_s, u"联系人"_s, u"手机"_s, u"区号"_s, u"电话"_s, u"邮政编码"_s,
                   u"省市"_s, u"县市"_s, u"公司地址"_s, u"备注"_s},
                  {}};
    seed.rows << ValueRow{u"笺捷茶庄旗舰店"_s, u"杭州笺捷茶业有限公司"_s, u"沈嘉怡"_s, u"13858012467"_s,
                          u"0571"_s, u"0571-87061235"_s, u"310000"_s, u"浙江省"_s, u"杭州市"_s,
                          u"浙江省杭州市西湖区龙井路18号"_s, u"总店，默认发货地址"_s};
    seed.rows << ValueRow{u"笺捷茶庄旗舰店"_s, u"杭州笺捷茶业有限公司安溪仓库"_s, u"林志强"_s, u"13906953218"_s,
                          u"0595"_s, u"0595-23268810"_s, u"362000"_s, u"福建省"_s, u"泉州市"_s,
                          u"福建省泉州市安溪县城厢镇茶都大道66号"_s, u"乌龙茶、白茶由此发货"_s};
    // This sender has no remark, so the cell is null.
    seed.rows << ValueRow{u"笺捷茶庄上海门店"_s, u"杭州笺捷茶业有限公司上海分公司"_s, u"顾晓东"_s, u"13761825094"_s,
                          u"021"_s, u"021-64358721"_s, u"200030"_s, u"上海市"_s, u"徐汇区"_s,
                          u"上海市徐汇区天钥桥路325号"_s, Value{}};
    return seed;
}

} // namespace jianjie::seed
