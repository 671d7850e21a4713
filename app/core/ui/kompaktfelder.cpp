/*
 * Adapts the general text field and dropdown for compact cards. The text field translates its
 * parameters, then adds alignment and a change callback. The dropdown turns list positions into
 * strings on the way in and back into indices on the way out, so the template in the header can
 * map an index to its typed value.
 */
#include "kompaktfelder.h"

#include "auswahlfeld.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace quorvel {

namespace {

FeldParameter kleinesFeldParameter(KleinesFeldParameter p)
{
    return {.text = p.text,
            .label = p.label,
            .platzhalter = p.platzhalter,
            .gesperrt = !p.bearbeitbar,
            .zeilen = p.zeilen,
            .zahl = p.zahl,
            .mitAbstand = false};
}

} // namespace

KleinesFeld::KleinesFeld(KleinesFeldParameter parameter, QWidget *parent) : Feld(kleinesFeldParameter(parameter), parent)
{
    // Only a single-line editor is aligned here; the null check skips a field that has none.
    if (parameter.zahl && einzeilig())
        einzeilig()->setAlignment(Qt::AlignRight);
    // An empty function must not be connected: calling it at the first change would throw.
    if (parameter.beiAenderung)
        connect(this, &Feld::textGeaendert, this, parameter.beiAenderung);
}

KleineAuswahlBasis::KleineAuswahlBasis(const QString &label, std::function<void(int)> gewaehlt, bool bearbeitbar,
                                       const QString &hinweis, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_feld = new AuswahlFeld({.label = label, .onChanged = [gewaehlt](const QString &text) {
        // The entries' values are their places in the list; anything else is no choice.
        bool ok = false;
        const int index = text.toInt(&ok);
        if (ok && gewaehlt)
            gewaehlt(index);
    }, .hinweis = hinweis, .unbekanntLeer = true});
    m_feld->setEnabled(bearbeitbar);
    layout->addWidget(m_feld);
}

bool KleineAuswahlBasis::bearbeitbar() const
{
    return m_feld->isEnabled();
}

void KleineAuswahlBasis::setzeTexte(const QStringList &texte, std::optional<int> aktuell)
{
    QList<AuswahlOption> optionen;
    for (int i = 0; i < texte.size(); ++i)
        optionen.append({QString::number(i), texte[i]});
    m_feld->setzeOptionen(optionen);
    // Index 2 becomes "2", the same string its option got above; no index becomes an empty string.
    m_feld->setzeWert(aktuell ? QString::number(*aktuell) : QString());
}

} // namespace quorvel
