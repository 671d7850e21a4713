#include "venue_pruefung.h"

namespace quorvel::venues::venue_pruefung {

const QList<Land> &eingebauteLaender()
{
    static const QList<Land> laender{
        {QStringLiteral("DE"), QStringLiteral("Deutschland")},
        {QStringLiteral("AT"), QStringLiteral("Österreich")},
        {QStringLiteral("CH"), QStringLiteral("Schweiz")},
        {QStringLiteral("LI"), QStringLiteral("Liechtenstein")},
        {QStringLiteral("BE"), QStringLiteral("Belgien")},
        {QStringLiteral("BG"), QStringLiteral("Bulgarien")},
        {QStringLiteral("HR"), QStringLiteral("Kroatien")},
        {QStringLiteral("CY"), QStringLiteral("Zypern")},
        {QStringLiteral("CZ"), QStringLiteral("Tschechien")},
        {QStringLiteral("DK"), QStringLiteral("Dänemark")},
        {QStringLiteral("EE"), QStringLiteral("Estland")},
        {QStringLiteral("FI"), QStringLiteral("Finnland")},
        {QStringLiteral("FR"), QStringLiteral("Frankreich")},
        {QStringLiteral("GR"), QStringLiteral("Griechenland")},
        {QStringLiteral("HU"), QStringLiteral("Ungarn")},
        {QStringLiteral("IS"), QStringLiteral("Island")},
        {QStringLiteral("IE"), QStringLiteral("Irland")},
        {QStringLiteral("IT"), QStringLiteral("Italien")},
        {QStringLiteral("LV"), QStringLiteral("Lettland")},
        {QStringLiteral("LT"), QStringLiteral("Litauen")},
        {QStringLiteral("LU"), QStringLiteral("Luxemburg")},
        {QStringLiteral("MT"), QStringLiteral("Malta")},
        {QStringLiteral("MC"), QStringLiteral("Monaco")},
        {QStringLiteral("NL"), QStringLiteral("Niederlande")},
        {QStringLiteral("NO"), QStringLiteral("Norwegen")},
        {QStringLiteral("PL"), QStringLiteral("Polen")},
        {QStringLiteral("PT"), QStringLiteral("Portugal")},
        {QStringLiteral("RO"), QStringLiteral("Rumänien")},
        {QStringLiteral("RS"), QStringLiteral("Serbien")},
        {QStringLiteral("SK"), QStringLiteral("Slowakei")},
        {QStringLiteral("SI"), QStringLiteral("Slowenien")},
        {QStringLiteral("ES"), QStringLiteral("Spanien")},
        {QStringLiteral("SE"), QStringLiteral("Schweden")},
        {QStringLiteral("TR"), QStringLiteral("Türkei")},
        {QStringLiteral("GB"), QStringLiteral("Vereinigtes Königreich")},
        {QStringLiteral("UA"), QStringLiteral("Ukraine")},
        {QStringLiteral("AE"), QStringLiteral("Vereinigte Arabische Emirate")},
        {QStringLiteral("QA"), QStringLiteral("Katar")},
        {QStringLiteral("SA"), QStringLiteral("Saudi-Arabien")},
        {QStringLiteral("IL"), QStringLiteral("Israel")},
        {QStringLiteral("EG"), QStringLiteral("Ägypten")},
        {QStringLiteral("MA"), QStringLiteral("Marokko")},
        {QStringLiteral("ZA"), QStringLiteral("Südafrika")},
        {QStringLiteral("US"), QStringLiteral("Vereinigte Staaten")},
        {QStringLiteral("CA"), QStringLiteral("Kanada")},
        {QStringLiteral("MX"), QStringLiteral("Mexiko")},
        {QStringLiteral("BR"), QStringLiteral("Brasilien")},
        {QStringLiteral("AR"), QStringLiteral("Argentinien")},
        {QStringLiteral("CN"), QStringLiteral("China")},
        {QStringLiteral("JP"), QStringLiteral("Japan")},
        {QStringLiteral("KR"), QStringLiteral("Südkorea")},
        {QStringLiteral("IN"), QStringLiteral("Indien")},
        {QStringLiteral("SG"), QStringLiteral("Singapur")},
        {QStringLiteral("TH"), QStringLiteral("Thailand")},
        {QStringLiteral("AU"), QStringLiteral("Australien")},
        {QStringLiteral("NZ"), QStringLiteral("Neuseeland")},
    };
    return laender;
}

QString landName(const QString &code)
{
    if (code.isEmpty())
        return QString();
    for (const Land &land : eingebauteLaender()) {
        if (land.code == code)
            return land.name;
    }
    return code;
}

} // namespace quorvel::venues::venue_pruefung
