#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

// The built stand-in services, started on a loopback port (a free one unless given) and stopped
// with the object.
class ServiceProcess {
public:
    // `binary` empty: the built one; `extraArgs` go after the loopback address and free port;
    // `logFile` not empty: the services' log (standard error) goes there; `port` 0: a free one.
    explicit ServiceProcess(std::vector<std::string> extraArgs = {}, std::string binary = "", std::string logFile = "",
                            int port = 0);
    ~ServiceProcess();
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    // "http://127.0.0.1:PORT", or empty when the service did not start.
    const std::string& url() const { return url_; }

private:
    pid_t pid_ = -1;
    std::string url_;
};
