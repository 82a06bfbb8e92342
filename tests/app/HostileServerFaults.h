#pragma once
#include <string>
#include <vector>

#include "../engine/misbehaving_server.h"

// The ways a broken or hostile web server answers the game; each one is a failed request to
// every web client of the game.
struct HostileServerFault {
    std::string what;
    MisbehavingServer::Behaviour behaviour;
    bool failsAtOnce;  // else only when the request's time is up
    // The answer comes whole, within the limits, with 200: only a reader of its content fails it.
    bool wrongContentOnly = false;

    // `redirectTarget`: an address that a redirect points to (that no request may reach).
    static std::vector<HostileServerFault> All(const std::string& redirectTarget) {
        using Server = MisbehavingServer;
        const auto ok = [](const std::string& body) {
            return Server::AnswersOnce(Server::Closed("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                                      std::to_string(body.size()) + "\r\n") +
                                       "\r\n" + body);
        };
        const std::string bomb = Server::GzipOfZeros(size_t(1) << 30);
        const std::string fiftyMegabytes(50u << 20, ' ');
        return {
            {"never answers", Server::NeverAnswers(), false},
            {"one byte a second", Server::Trickles(Server::Closed("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n") + "\r\n["), false},
            {"a body without end", Server::EndlessBody(true), true},
            {"1 GiB of zeros gzipped to " + std::to_string(bomb.size() / 1024) + " KiB",
             Server::AnswersOnce(Server::Closed("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " +
                                                std::to_string(bomb.size()) + "\r\n") +
                                 "\r\n" + bomb),
             true},
            {"a 50 MB body", ok("[" + fiftyMegabytes + "]"), true},
            {"garbage with 200", ok("\x89PNG\r\n\x1a\n\xff"), true, true},
            {"invalid UTF-8 with 200", ok("{\"installId\":\"\xc3\x28\xff\xfe\",\"token\":\"\xed\xa0\x80\"}"), true, true},
            {"a wrong shape with 200", ok("{\"guesses\":[\"sun\"],\"installId\":7,\"token\":[],\"messages\":{},\"entries\":\"x\"}"),
             true, true},
            {"an array with 200", ok("[1,[2,[3]],null,true]"), true, true},
            {"nesting 100,000 deep", ok(std::string(100000, '[') + std::string(100000, ']')), true, true},
            {"status 500", Server::AnswersOnce(Server::Closed("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n") + "\r\n"),
             true},
            {"a redirect to http",
             Server::AnswersOnce(Server::Closed("HTTP/1.1 302 Found\r\nLocation: " + redirectTarget + "\r\nContent-Length: 0\r\n") +
                                 "\r\n"),
             true},
            {"a redirect loop", Server::RedirectsToItself(), true},
        };
    }
};
