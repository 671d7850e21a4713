#pragma once

#include "core/async/laeufe.h"
#include "core/providers/provider.h"
#include "core/ui/marke.h"

#include <QString>
#include <QWidget>

class QLabel;

namespace quorvel {
class Knopf;
} // namespace quorvel

// The small controls that the document screens share.
namespace quorvel::belege {

// The documents' status badge: the label (or the code) on a rounded pill; green for "bezahlt",
// red for "storniert", blue for "versendet" where the screen highlights it, neutral otherwise.
class StatusMarke final : public FlaechenMarke
{
    Q_OBJECT
public:
    StatusMarke(const QString &status, const QString &text = {}, bool versendetHervorheben = false,
                QWidget *parent = nullptr);
};

// The PDF downloads of a page's document buttons, kept by the page (its widget is the parent):
// a refresh that replaces a button neither ends its download nor lets it start twice.
Laeufe *pdfLaeufe(QWidget *seite);

// The compact outlined "PDF" button of a document: opens its PDF at once; disabled while it
// loads. The download runs in the page's `laeufe`.
class PdfKnopf final : public QWidget
{
    Q_OBJECT
public:
    PdfKnopf(qint64 id, QString dateiname, Laeufe &laeufe, QWidget *parent = nullptr,
             ProviderContainer &container = ProviderContainer::aktuell());

private:
    void zeigeZustand();

    qint64 m_id;
    QString m_dateiname;
    Laeufe &m_laeufe;
    ProviderContainer &m_container;
    Knopf *m_knopf;
};

// Whether an address is a web page (http or https): only such a page opens from the documents'
// screens; another kind of address counts as none.
bool istWebAdresse(const QString &adresse);

// The number of a document in the number style with its note (keyed "beleg-vermerk-<id>")
// below it when it has one.
QWidget *nummerMitVermerk(qint64 id, const QString &nummer, const std::optional<QString> &vermerk, QColor farbe);

} // namespace quorvel::belege
