/*
 * The Add methods make a part as a loose body beside the board, push it into the chosen slot with
 * Insert and keep a pointer to it in the list for its kind. Nothing here switches the computer on:
 * a test adds what it needs and then calls the board's Switch. The struct holds references and raw
 * pointers, so it is valid just as long as the world's objects live.
 */
#pragma once

// A whole computer on one board, assembled through its slots.

#include "HardwareRig.h"
#include "component/CPU.h"
#include "component/Cooler.h"
#include "component/Storage.h"
#include "component/Supply.h"

namespace qx::test {

struct Computer {
    World& world;
    component::Motherboard& board;
    std::vector<component::CPU*> cpus;
    std::vector<component::Cooler*> coolers;
    std::vector<component::Hardware*> memory, graphics;
    std::vector<component::Supply*> supplies;
    int spawned = 0;

    explicit Computer(World& w, BoardLayout layout = {}, platform::Vector3 at = {0, 0, 0})
        : world(w), board(MakeBoard(at, layout)) {}

    // Each call moves the next part 0.3 further along x, so parts waiting beside the board start
    // apart: the first at x = 2 from the board, the second at 2.3.
    platform::Vector3 Aside() { return board.transform().position() + platform::Vector3(2 + spawned++ * 0.3f, 0.2f, 2); }

    component::CPU& AddCPU(std::size_t slot = 0) {
        auto& cpu = MakePart<component::CPU>("CPU", "CPU", Aside(), {0.04f, 0.01f, 0.04f}, 65, 0.05f);
        // A failed insertion marks the test as failed but does not stop it, so the processor is
        // listed and returned either way.
        EXPECT_TRUE(Insert(world, cpu, *board.external.CPU.at(slot)));
        cpus.push_back(&cpu);
        return cpu;
    }
    component::Cooler& AddCooler(std::size_t slot = 0) {
        auto& cooler = MakePart<component::Cooler>("Cooler", "Cooler", Aside(), {0.06f, 0.04f, 0.06f}, 5, 0.3f);
        EXPECT_TRUE(Insert(world, cooler, *board.external.CPU_fan.at(slot)));
        coolers.push_back(&cooler);
        return cooler;
    }
    component::Hardware& AddRAM(std::size_t slot = 0) {
        auto& ram = MakePart<component::Hardware>("RAM", "RAM", Aside(), {0.01f, 0.03f, 0.03f}, 5, 0.02f);
        EXPECT_TRUE(Insert(world, ram, *board.external.RAM.at(slot)));
        memory.push_back(&ram);
        return ram;
    }
    component::Hardware& AddGPU(std::size_t slot = 0) {
        auto& gpu = MakePart<component::Hardware>("GPU", "GPU", Aside(), {0.15f, 0.02f, 0.04f}, 150, 0.3f);
        EXPECT_TRUE(Insert(world, gpu, *board.external.GPU.at(slot)));
        graphics.push_back(&gpu);
        return gpu;
    }
    component::Supply& AddSupply(float wattage, std::size_t slot = 0) {
        auto& supply = MakePart<component::Supply>("Supply", "Supply", Aside(), {0.1f, 0.1f, 0.1f}, wattage, 1.0f);
        EXPECT_TRUE(Insert(world, supply, *board.external.supply.at(slot)));
        supplies.push_back(&supply);
        return supply;
    }
    // Left loose beside the board and in no list; the caller inserts it.
    component::Storage& MakeDrive(const std::string& name = "Drive") {
        return MakePart<component::Storage>(name, "Drive", Aside(), {0.06f, 0.02f, 0.06f}, 5, 0.3f);
    }

    // Processor, cooler, memory and a supply of exactly what they draw.
    void AddKit() {
        AddCPU();
        AddCooler();
        AddRAM();
        // 65 for the processor, 5 for the cooler and 5 for the memory make 75, which leaves
        // nothing for a graphics card's 150.
        AddSupply(75);
    }

    // Null when the board has no system or one of another type.
    ProbeSystem* System() const { return dynamic_cast<ProbeSystem*>(board.System()); }
};

}  // namespace qx::test
