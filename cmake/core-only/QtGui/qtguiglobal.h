// Found first on the include path of the Core-only libraries (base, rules,
// protocol, net, host, client, the tally model): a QtGui header there stops the build.
#error "QtGui is not allowed in a Core-only library"
