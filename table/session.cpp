// The client session: the command line, connecting, log-in, the receive queue,
// dispatch, arrivals and departures, and closing.
#include "art_button.h"
#include "chatcontrols.h"
#include "chatrules.h"
#include "commands.h"
#include "guard.h"
#include "seatrules.h"
#include "server.h"
#include "spylist.h"
#include "tchat.h"
#include "version.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

using proto::FieldReader;

namespace {
QString nameFrom(const QByteArray& wire) {
    return chat::fromWire(wire);
}
} // namespace

void Tchat::processparams() {
    button_start_->hide();
    startGame_->setEnabled(false);
    loginname_.clear();
    const QStringList& params = setup_.params;
    if (params.isEmpty()) {
        addlinetochat(QStringLiteral("Loading Solo Game..Please wait."));
        // The lobby download window belongs here once it exists.
        hostaddress = QStringLiteral("127.0.0.1");
        playername = QStringLiteral("You");
        hostpress();
        return;
    }
    addlinetochat(QStringLiteral("Loading Multi-player Game.. Please Wait."));
    if (params.size() < 3) return; // announced, but nothing to act on
    playername = params[0];
    hostaddress = params[1];
    if (params[2] == QLatin1String("true"))
        hostpress();
    else
        joinpress();
    if (setup_.lobbyPort != 0) {
        // The lobby link is only held open; whether it works does not matter.
        try {
            sock11_.OnRead = [](net::TSock* s, qsizetype) {
                s->Receive();
            }; // nothing is read: discard
            sock11_.setHostName(QStringLiteral("127.0.0.1"));
            sock11_.setPortName(QString::number(setup_.lobbyPort));
            sock11_.Open();
        } catch (const std::exception&) {
        }
    }
}

void Tchat::hostpress() {
    if (!setup_.server) throw std::runtime_error("No game host in this program");
    setup_.server->setSpeedProvider([this] { return speed_; });
    setup_.server->listenOn(setup_.gamePort);
    loginname_ = chat::toWire(playername);
    ishost = true;
    sock_.setHostName(QStringLiteral("127.0.0.1"));
    // "0" asks for any free port (tests): connect to the one the host got.
    sock_.setPortName(QString::number(setup_.server->port()));
    sock_.Open();
    button_start_->show();
    startGame_->setEnabled(true);
    if (spylist_) spylist_->setHosting(true);
}

void Tchat::joinpress() {
    loginname_ = chat::toWire(playername);
    sock_.setHostName(hostaddress);
    sock_.setPortName(setup_.gamePort);
    button_start_->hide();
    startGame_->setEnabled(false);
    sock_.Open();
}

void Tchat::send(const QByteArray& m) {
    if (sendTap_) sendTap_(m);
    if (sock_.hasSocket()) sock_.Send(m);
}

void Tchat::sockRead() {
    receive(sock_.Receive());
}

void Tchat::receive(const QByteArray& bytes) {
    if (!framer_.feed(bytes, receivedlist)) {
        // A message without an end byte past any sane size: drop what has come of it.
        framer_.clear();
        guard::report(QStringLiteral("Dropped an oversized message from the host"));
    }
    if (!receivedlist.isEmpty() && !timer1_.isActive()) timer1_.start();
}

void Tchat::sockInfo(const QString& t) {
    if (t == QLatin1String("Socket Closed")) close();
}

void Tchat::Timer1Timer() {
    // The guard ticks even when the message's handler fails.
    struct Tick {
        Tchat* t;
        ~Tick() {
            t->chat_->tick();
            if (t->receivedlist.isEmpty() && !t->chat_->guardCounting()) t->timer1_.stop();
        }
    } tick{this};
    processsocktimer();
}

void Tchat::processsocktimer() {
    if (receivedlist.isEmpty()) return;
    const QByteArray line = receivedlist.takeFirst();
    // A bad message is reported and dropped; the queue goes on with the next.
    guard::run([&] { dispatch(line); });
}

bool Tchat::dispatch(const QByteArray& line) {
    return commands_.dispatch(line);
}

void Tchat::registerHandlers() {
    auto on = [this](const char* name, void (Tchat::*h)(FieldReader&)) {
        commands_.on(name, [this, h](FieldReader& r) { (this->*h)(r); });
    };
    // Handlers of the hand, the play and the show come with their own files;
    // until then their messages are taken off the queue and left unhandled.
    auto later = [this](const char* name) { commands_.on(name, [](FieldReader&) {}); };
    on(cmd::sendlogininfo, &Tchat::sendloginfo);
    commands_.on(cmd::chat, [this](FieldReader& r) { chat_->chatrecieved(r.rest()); });
    commands_.on(cmd::action, [this](FieldReader& r) { chat_->chatrecieved(r.rest()); });
    on(cmd::newplayerinfo, &Tchat::newplayerinfo);
    on(cmd::havewrongversion, &Tchat::havewrongversion);
    on(cmd::wrongversion, &Tchat::wrongversion);
    on(cmd::existingplayers, &Tchat::newplayerinfo);
    on(cmd::playerdisconnected, &Tchat::playerdisconnected);
    on(cmd::startgame, &Tchat::startthegame);
    later(cmd::nextplayer);
    later(cmd::winner);
    on(cmd::full, &Tchat::full);
    on(cmd::justwatching, &Tchat::justwatching);
    later(cmd::mycards);
    later(cmd::startagain);
    later(cmd::startround);
    later(cmd::playergive);
    later(cmd::needtwo);
    later(cmd::setcrib);
    later(cmd::gavecards);
    later(cmd::turnover);
    later(cmd::toomuch);
    later(cmd::playcard);
    later(cmd::extra);
    later(cmd::total31);
    later(cmd::total15);
    later(cmd::pegslast);
    later(cmd::pegsgo);
    later(cmd::hegoes);
    later(cmd::endscore);
    later(cmd::final);
    on(cmd::loadstats, &Tchat::loadstats);
    later(cmd::theircards);
    later(cmd::middlecards);
    later(cmd::playasound);
}

void Tchat::sendloginfo(FieldReader& r) {
    const int seat = r.number(1, 9);
    // The host gives a connection its seat once; a second offer would turn the table twice.
    if (connected) return;
    myseat = seat;
    connected = true;
    chat_->setSeat(seat);
    // The name carries its own end byte, so the log-in ends with two; the host drops the empty
    // line.
    send(proto::message(cmd::logininfo,
                        {myseat, QByteArray(base::kVersion), loginname_ + proto::kEndByte},
                        proto::Trail::None));
    sortstuff(myseat);
    emit loggedIn(myseat);
}

void Tchat::newplayerinfo(FieldReader& r) {
    const int seat = r.number(1, 9);
    const QString name = nameFrom(r.rest());
    if (seat == myseat) {
        addlinetochat(QStringLiteral("You are Connected."));
        if (loadinifile_) loadinifile_();
    } else {
        addlinetochat(name + QStringLiteral(" is Connected."));
    }
    if (seat <= seatcount) {
        QLabel* label = seatLabel(QStringLiteral("label_playername"), seat);
        label->setText(name);
        label->show();
        seatLabel(QStringLiteral("label_score"), seat)->show();
    } else {
        if (spylist_) spylist_->add(Tspylist::entry(seat, name));
        addlinetochat(seat == myseat ? QStringLiteral("You are spying.")
                                     : name + QStringLiteral(" is spying."));
    }
    playsounds(QStringLiteral("entered"));
}

void Tchat::havewrongversion(FieldReader& r) {
    addlinetochat(nameFrom(r.rest()) +
                  QStringLiteral(" has a different version of the game then you."));
}

void Tchat::wrongversion(FieldReader&) {
    addlinetochat(QStringLiteral("You have a differnt version of the game then the host."));
}

void Tchat::playerdisconnected(FieldReader& r) {
    const int seat = r.number(1, 9);
    const QString name = nameFrom(r.rest());
    if (seat <= seatcount) {
        QLabel* label = seatLabel(QStringLiteral("label_playername"), seat);
        const QString shown = label->text();
        if (shown != seats::kWaiting && shown != label->property("hint").toString())
            addlinetochat(shown + QStringLiteral(" disconnected."));
        label->setText(seats::labelAfterDeparture(gametype, seat));
        seatControl(QStringLiteral("image_eyes"), seat)->hide();
        return;
    }
    const QString entry = Tspylist::entry(seat, name);
    if (spylist_ && spylist_->remove(entry)) addlinetochat(name + QStringLiteral(" has left."));
}

void Tchat::full(FieldReader&) {
    showMessage(QStringLiteral("Game is full"));
    close();
}

bool Tchat::FormClose() {
    const QRect current(frameGeometry().topLeft(), size());
    QSize work;
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        work = screen->availableGeometry().size();
    const auto place = seats::placeToStore(current, storedPlace_, work);
    if (!place) return false;
    storedPlace_ = *place;
    if (saveinifile_) saveinifile_();
    return true;
}
