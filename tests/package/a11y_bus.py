#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""a11y_bus.py: stands in for at-spi-bus-launcher on the session bus DBUS_SESSION_BUS_ADDRESS
names: owns org.a11y.Bus and answers that the accessibility bus is that same bus, so that a
program in the clean system, which reaches only this one bus, can be found by a screen reader's
library outside it. Prints "ready" once the name is owned; runs until it is stopped."""

import sys

from gi.repository import Gio, GLib

INTERFACES = """
<node>
  <interface name="org.a11y.Bus">
    <method name="GetAddress"><arg type="s" direction="out"/></method>
  </interface>
  <interface name="org.a11y.Status">
    <property name="IsEnabled" type="b" access="read"/>
    <property name="ScreenReaderEnabled" type="b" access="read"/>
  </interface>
</node>
"""


def on_call(connection, sender, path, interface, method, parameters, invocation):
    invocation.return_value(GLib.Variant("(s)", (address,)))


def on_property(connection, sender, path, interface, name):
    return GLib.Variant("b", True)


def on_name(connection, name):
    print("ready", flush=True)


address = Gio.dbus_address_get_for_bus_sync(Gio.BusType.SESSION, None)
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
node = Gio.DBusNodeInfo.new_for_xml(INTERFACES)
for interface in node.interfaces:
    bus.register_object("/org/a11y/bus", interface, on_call, on_property, None)
Gio.bus_own_name_on_connection(bus, "org.a11y.Bus", Gio.BusNameOwnerFlags.NONE, on_name,
                               lambda *_: sys.exit("org.a11y.Bus is taken"))
GLib.MainLoop().run()
