#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/marke.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

class QLabel;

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

// A labelled dropdown of the document screens, 220 px wide, over values and texts in their
// order. A value that is not among the options stays in force and shows as such, as a first
// entry "(gespeicherter Wert: …)" that cannot be chosen, so a list never looks unfiltered while
// it is filtered. A choice reports its value, the empty text for none.
AuswahlFeld *auswahl(const QString &label, const QString &wert, const QList<AuswahlOption> &optionen,
                     std::function<void(const QString &)> onChanged, int breite = 220);
// Gives the dropdown other options and value, only when they differ (an open list stays open).
void setzeAuswahl(AuswahlFeld *feld, const QList<AuswahlOption> &optionen, const QString &wert);

// The compact outlined "PDF" button of a document: opens its PDF at once; disabled while it
// loads.
class PdfKnopf final : public QWidget
{
    Q_OBJECT
public:
    PdfKnopf(qint64 id, QString dateiname, QWidget *parent = nullptr,
             ProviderContainer &container = ProviderContainer::aktuell());

private:
    qint64 m_id;
    QString m_dateiname;
    ProviderContainer &m_container;
    TaskScope m_scope;
};

// Whether an address is a web page (http or https): only such a page opens from the documents'
// screens; another kind of address counts as none.
bool istWebAdresse(const QString &adresse);

// The number of a document in the number style with its note (keyed "beleg-vermerk-<id>")
// below it when it has one.
QWidget *nummerMitVermerk(qint64 id, const QString &nummer, const std::optional<QString> &vermerk, QColor farbe);

} // namespace quorvel::belege
