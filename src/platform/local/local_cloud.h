// The cloud provider's other services on a desktop. The dependency check answers what the settings
// say ("available" by default); messaging hands out a local registration token once token
// registration is on; remote configuration keeps the game's defaults and, on fetch, delivers the
// values of the settings' "remoteValues" with the fetch outcome and status they name. Every
// asynchronous step answers on the main thread after the settings' delay.
#pragma once

#include <map>
#include <memory>

#include "platform/cloud/cloud_services.h"

namespace Ostmere::Platform {

class LocalServiceContext;

class LocalCloudApp : public ICloudApp {
  public:
    explicit LocalCloudApp(LocalServiceContext& ctx) : ctx_(ctx) {}
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;

  private:
    LocalServiceContext& ctx_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

class LocalMessaging : public IMessaging {
  public:
    explicit LocalMessaging(LocalServiceContext& ctx) : ctx_(ctx) {}
    void SetTokenRegistrationOnInitEnabled(bool on) override;

  private:
    LocalServiceContext& ctx_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    bool sent_ = false;
};

class LocalRemoteConfig : public IRemoteConfig {
  public:
    explicit LocalRemoteConfig(LocalServiceContext& ctx) : ctx_(ctx) {}
    void SetDefaultsAsync(const std::map<std::string, ConfigValue>& defaults,
                          std::function<void()> done) override;
    void FetchAsync(double cacheExpirationSeconds, std::function<void(TaskOutcome)> done) override;
    ConfigInfo Info() const override { return info_; }
    void ActivateAsync(std::function<void()> done) override;
    std::string GetString(const std::string& key) const override;
    bool GetBool(const std::string& key) const override;
    double GetDouble(const std::string& key) const override;

  private:
    const ConfigValue* Find(const std::string& key) const;
    LocalServiceContext& ctx_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    std::map<std::string, ConfigValue> defaults_, fetched_, active_;
    ConfigInfo info_;
};

}  // namespace Ostmere::Platform
