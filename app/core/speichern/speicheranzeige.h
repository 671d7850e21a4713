#pragma once

#include "speicherstand.h"

#include "core/async/uhr.h"
#include "core/providers/provider.h"

#include <QWidget>

#include <memory>

class QLabel;

namespace quorvel {

class Ladekreis;
class SpeicherSymbol;
class Verweis;

// The save indicator at the right end of the top bar: nothing while the queue is idle, a spinner
// with "Speichert …" once saving takes longer than 300 ms, "Gespeichert" when all is sent, and
// "Nicht gespeichert · Erneut versuchen" after a failure, with the error as the row's tooltip.
// A failure that the queue does not retry by itself also offers "Verwerfen". "Gespeichert" is not
// shown while the page holds unsaved input that it saves by itself (OffeneEingabe).
class SpeicherAnzeige : public QWidget
{
    Q_OBJECT
public:
    static constexpr qint64 kreisVerzoegerungMs = 300;

    explicit SpeicherAnzeige(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());
    ~SpeicherAnzeige() override;

private:
    void zeige(const SpeicherStand &stand);
    void zeigeSpeichert();

    ProviderContainer &m_container;
    SpeicherSymbol *m_symbol;
    Ladekreis *m_kreis;
    QLabel *m_text;
    Verweis *m_nochmal;
    QLabel *m_trenner;
    Verweis *m_verwerfen;
    std::unique_ptr<Wecker> m_verzoegerung;
    bool m_kreisFaellig = false;
    bool m_eingabeOffen = false;
};

} // namespace quorvel
