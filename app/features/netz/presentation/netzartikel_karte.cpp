/*
 * Shows how an article stands in the network as one line of text inside a card. The constructor
 * builds the label once and fills it through the same setze that later reloads use, and setze gets
 * its wording from the static wahlText.
 */
#include "netzartikel_karte.h"

#include "core/ui/feldhuelle.h"
#include "core/ui/karte.h"
#include "core/ui/schrift.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

NetzArtikelKarte::NetzArtikelKarte(const NetzArtikel &netz, std::function<void()> onGeaendert, QWidget *parent)
    : QWidget(parent), m_onGeaendert(std::move(onGeaendert))
{
    setObjectName(QStringLiteral("netz-artikel"));
    m_wirksam = textLabel(QString(), Schrift::text());
    m_wirksam->setObjectName(QStringLiteral("netz-artikel-wirksam"));
    auto *huelle = new FeldHuelle({.kind = m_wirksam, .label = QStringLiteral("Freigabe")});
    auto *karte = new Karte({.kind = huelle});
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(karte);
    // Comes last because it writes into m_wirksam, which has to exist by then.
    setze(netz);
}

void NetzArtikelKarte::setze(const NetzArtikel &netz)
{
    QString text = wahlText(netz, netz.wirksam);
    // Only the origin "kategorie" is spelled out; with any other origin the label stands alone.
    if (netz.herkunft == u"kategorie")
        text += QStringLiteral(" (von der Kategorie)");
    m_wirksam->setText(text);
}

QString NetzArtikelKarte::wahlText(const NetzArtikel &netz, const QString &schluessel)
{
    // The first pair with the key wins; an empty list of choices falls through to the default.
    for (const auto &[wert, text] : netz.wahlen) {
        if (wert == schluessel)
            return text;
    }
    return QStringLiteral("Nicht im Netz");
}

} // namespace quorvel
