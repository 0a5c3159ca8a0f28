// The Python boundary.
#include <pybind11/pybind11.h>

#include "scanner.h"

namespace {

// No function releases the interpreter lock: it is what keeps two of them from running at once.
void define_module(pybind11::module_& m) {
    m.def("set_config", &set_config);
    m.def("get_pcd_file", &get_pcd_file);
    m.def("init_device", &init_device);
    m.def("sdk_destory", &sdk_destory);
}

}  // namespace

PYBIND11_MODULE(Palvemorquin, m) {
    define_module(m);
}
