#pragma once

namespace qx::component {

// Something a processor sheds its heat into when it sits directly on top of it.
class ICooler {
public:
    virtual ~ICooler() = default;
    virtual float Temperature() const = 0;  // °C
    virtual void SetTemperature(float celsius) = 0;
};

}  // namespace qx::component
