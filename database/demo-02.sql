/* Demo company 02: the rows of demo.sql without the company's cash customer setting, so
   that a point whose prefix names no cash customer of its own (PV02, PV03) calls the
   posting procedure with four arguments, which the server refuses. */
DELETE FROM configuracion
 WHERE conf_modulo = 'FACTURACION' AND conf_categoria = 'FACTURAS'
   AND conf_propiedad = 'CODIGO DEL CLIENTE PARA VENTAS DE CONTADO';

COMMIT;
